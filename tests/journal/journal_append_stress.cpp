// SPDX-License-Identifier: MIT
// journal-append-stress FOLDER ID COUNT: appends COUNT journal lines
// "ID + K = K" (K = 1 .. COUNT) as fast as the window's storage takes them,
// so that several of these at once write the file anew at its cap again and
// again while the others append: what the lock between windows is for.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "JournalStore.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: journal-append-stress FOLDER ID COUNT\n");
    return 2;
  }
  QCoreApplication Application(argc, argv);
  TJournalStore Store(QString::fromLocal8Bit(argv[1]));
  Store.Load();
  const std::string Id = argv[2];
  const int Count = std::atoi(argv[3]);
  for (int K = 1; K <= Count; ++K) {
    const std::u16string Number = QString::number(K).toStdU16String();
    Store.Append({.Operand1 = QString::fromStdString(Id).toStdU16String(),
                  .Operator = u'+',
                  .Operand2 = Number,
                  .Result = Number});
    if (!Store.Trouble().isEmpty()) {
      std::fprintf(stderr, "journal-append-stress: %s\n", qPrintable(Store.Trouble()));
      return 1;
    }
  }
  return 0;
}
