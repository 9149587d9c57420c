// SPDX-License-Identifier: MIT
#include "journal_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace JournalFile {

namespace {

// Turns kept calculations into UTF-8 text and back. Writing runs from FileText through LineText to
// ToUtf8. Parse goes the other way: it walks back from the end of the text, hands each line to
// ReadLine, which checks the fields and decodes numbers with FromUtf8, and passes the collected
// lines to Merge for ordering by time. No state is kept between calls.
constexpr std::size_t kTimeLength = 24;                                // 2027-01-05T02:30:00.123Z
constexpr std::string_view kTimePattern = "0000-00-00T00:00:00.000Z";  // 0: a digit
constexpr std::size_t kMaxNumberBytes = 40;

// Checks the shape alone; the fixed width and digit places are what let Merge compare times as
// plain strings.
bool IsTime(std::string_view Text) {
  if (Text.size() != kTimeLength) return false;
  for (std::size_t i = 0; i < kTimeLength; ++i) {
    const bool Digit = Text[i] >= '0' && Text[i] <= '9';
    if (kTimePattern[i] == '0' ? !Digit : Text[i] != kTimePattern[i]) return false;
  }
  return true;
}

// A number as the display writes it: no spaces, no control characters.
bool ReadNumber(std::string_view Bytes, std::u16string& Number) {
  if (Bytes.empty() || Bytes.size() > kMaxNumberBytes) return false;
  // Unsigned, so bytes from 0x80 up compare above ' ' and reach FromUtf8; as signed char they
  // would be refused as control characters.
  for (unsigned char C : Bytes)
    if (C <= ' ' || C == 0x7F) return false;
  return FromUtf8(Bytes, Number);
}

// Splits at single spaces, so two in a row make an empty field, which fails the checks below. Out
// is assigned only after every field has passed.
bool ReadLine(std::string_view Line, TKeptLine& Out) {
  std::string_view Fields[6];
  std::size_t Count = 0;
  while (Count < 6) {
    const std::size_t Space = Line.find(' ');
    Fields[Count++] = Line.substr(0, Space);
    if (Space == std::string_view::npos) {
      Line = {};
      break;
    }
    Line.remove_prefix(Space + 1);
    // Reached with six fields only when a space follows the sixth, so a trailing space refuses the
    // line too.
    if (Count == 6) return false;  // more than six fields
  }
  if (Count != 6 || !Line.empty()) return false;
  const std::string_view Operator = Fields[2];
  if (!IsTime(Fields[0]) || Operator.size() != 1 ||
      std::string_view("+-*/").find(Operator[0]) == std::string_view::npos || Fields[4] != "=")
    return false;
  TKeptLine Read;
  if (!ReadNumber(Fields[1], Read.Entry.Operand1) || !ReadNumber(Fields[3], Read.Entry.Operand2) ||
      !ReadNumber(Fields[5], Read.Entry.Result))
    return false;
  Read.Time.assign(Fields[0]);
  Read.Entry.Operator = char16_t(Operator[0]);
  Out = std::move(Read);
  return true;
}

// The version a header line names, 0 when it is not a header.
int HeaderVersion(std::string_view Line) {
  if (!Line.starts_with(HeaderStart)) return 0;
  Line.remove_prefix(HeaderStart.size());
  int Version = 0;
  const auto [End, Error] = std::from_chars(Line.data(), Line.data() + Line.size(), Version);
  // The number must fill the rest of the line: "2" gives 2, while "2x", "0" and a value too large
  // for int give 0.
  if (Error != std::errc() || End != Line.data() + Line.size() || Version < 1) return 0;
  return Version;
}

// Days since 1970-01-01 as a civil date (H. Hinnant's algorithm).
void CivilFromDays(std::int64_t Days, std::int64_t& Year, unsigned& Month, unsigned& Day) {
  // Counts from 1 March of year 0, which puts the leap day at the end of a year. Day 0 becomes
  // 719468: era 4, day 135080 of it, year 369, day 306, month index 10, hence 1 January 1970.
  Days += 719468;
  // Rounds down for negative days as well: -1 gives era -1, and DayOfEra stays in range at 146096.
  const std::int64_t Era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const unsigned DayOfEra = unsigned(Days - Era * 146097);
  const unsigned YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const unsigned DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const unsigned MonthIndex = (5 * DayOfYear + 2) / 153;
  Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
  Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
  // January and February belong to the March-based year before, so they take one more.
  Year = std::int64_t(YearOfEra) + Era * 400 + (Month <= 2);
}

}  // namespace

std::string TimeText(std::int64_t Ms) {
  constexpr std::int64_t kDayMs = 86'400'000;
  std::int64_t Days = Ms / kDayMs, InDay = Ms % kDayMs;
  // Division truncates toward zero, so a moment before 1970 borrows a day: -1 becomes day -1 with
  // 86399999 ms, or 1969-12-31T23:59:59.999Z.
  if (InDay < 0) {
    InDay += kDayMs;
    --Days;
  }
  std::int64_t Year = 0;
  unsigned Month = 0, Day = 0;
  CivilFromDays(Days, Year, Month, Day);
  Year = std::clamp<std::int64_t>(Year, 0, 9999);  // four digits, whatever the clock says
  char Out[32];
  std::snprintf(Out, sizeof Out, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(Year), Month, Day,
                int(InDay / 3'600'000), int(InDay / 60'000 % 60), int(InDay / 1000 % 60), int(InDay % 1000));
  return Out;
}

std::string HeaderLine() { return std::string(HeaderStart) + std::to_string(Version) + "\n"; }

// The single spaces written here are the ones ReadLine splits at, so a number holding a space
// would not read back.
std::string LineText(const TKeptLine& Line) {
  std::string Out = Line.Time;
  Out.append(" ").append(ToUtf8(Line.Entry.Operand1)).append(" ");
  Out.append(1, char(Line.Entry.Operator)).append(" ").append(ToUtf8(Line.Entry.Operand2));
  Out.append(" = ").append(ToUtf8(Line.Entry.Result)).append("\n");
  return Out;
}

std::string FileText(const std::vector<TKeptLine>& Lines) {
  std::string Out = HeaderLine();
  for (const TKeptLine& Line : Lines) Out += LineText(Line);
  return Out;
}

TParsed Parse(std::string_view Text, bool FromStart, std::string_view Head) {
  TParsed Out;
  if (FromStart) Head = Text;
  const std::string_view FirstLine = Head.substr(0, Head.find('\n'));
  // Decided before any line is read. A first line that is no header gives version 0 and does not
  // stop the reading.
  if (HeaderVersion(FirstLine) > Version) {
    Out.NewerFormat = true;
    return Out;
  }
  // The last line without its end was being written when the writer
  // stopped.
  std::size_t End = Text.size();
  // For "a\nb" End becomes 2, just past the '\n'; with no '\n' at all it becomes 0 and nothing is
  // read.
  if (End > 0 && Text[End - 1] != '\n') {
    Out.TornLast = true;
    const std::size_t LastEnd = Text.rfind('\n');
    End = LastEnd == std::string_view::npos ? 0 : LastEnd + 1;
  }
  // A tail starts within a line: that line is not read, and only what
  // follows its end is.
  std::size_t Begin = 0;
  if (!FromStart) {
    const std::size_t FirstEnd = Text.find('\n');
    Begin = FirstEnd == std::string_view::npos ? End : std::min(End, FirstEnd + 1);
  }
  std::vector<TKeptLine> Newest;
  Newest.reserve(std::min<std::size_t>(TJournal::Capacity, (End - Begin) / 32 + 1));
  std::size_t LineEnd = End;  // one past the '\n' of the line before it
  // Text[LineEnd - 1] is a '\n' on every pass, as End and each LineBegin above Begin lie just past
  // one.
  while (LineEnd > Begin && Newest.size() < TJournal::Capacity) {
    const std::size_t Newline = LineEnd - 1;  // Text[Newline] is the line's '\n'
    std::size_t LineBegin = Begin;
    // When Newline equals Begin the line is empty; the test also keeps Newline - 1 from wrapping
    // round at 0.
    if (Newline > Begin) {
      const std::size_t Before = Text.rfind('\n', Newline - 1);
      if (Before != std::string_view::npos && Before >= Begin) LineBegin = Before + 1;
    }
    std::string_view Line = Text.substr(LineBegin, Newline - LineBegin);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);  // edited on Windows
    TKeptLine Read;
    // Only good lines count toward Capacity. Empty lines and a header of the current version are
    // passed over without being counted as bad.
    if (Line.size() <= MaxLineBytes && ReadLine(Line, Read))
      Newest.push_back(std::move(Read));
    else if (!Line.empty() && HeaderVersion(Line) != Version)
      ++Out.BadLines;
    LineEnd = LineBegin;
  }
  // False for a tail even if all of it was read, since older lines may precede it.
  Out.ReadToStart = FromStart && LineEnd == 0;
  // Back to the file's order first: the stable sort in Merge keeps lines of equal time as it finds
  // them.
  std::reverse(Newest.begin(), Newest.end());
  Out.Lines = Merge(std::move(Newest));
  return Out;
}

std::vector<TKeptLine> Merge(std::vector<TKeptLine> Lines) {
  std::stable_sort(Lines.begin(), Lines.end(),
                   [](const TKeptLine& A, const TKeptLine& B) { return A.Time < B.Time; });
  // The oldest are at the front after sorting, so 1003 lines lose their first three.
  if (Lines.size() > TJournal::Capacity)
    Lines.erase(Lines.begin(), Lines.end() - std::ptrdiff_t(TJournal::Capacity));
  return Lines;
}

std::string ToUtf8(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t C = Text[i];
    // Joins a surrogate pair, and ++i consumes its second half: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    if (C >= 0xD800 && C <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF)
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[++i] - 0xDC00);
    else if (C >= 0xD800 && C <= 0xDFFF)
      C = 0xFFFD;  // a lone surrogate
    if (C < 0x80) {
      Out += char(C);
    } else if (C < 0x800) {
      // The lead byte takes the high bits, the next the low six: U+066B becomes D9 AB.
      Out += char(0xC0 | (C >> 6));
      Out += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      Out += char(0xE0 | (C >> 12));
      Out += char(0x80 | ((C >> 6) & 0x3F));
      Out += char(0x80 | (C & 0x3F));
    } else {
      Out += char(0xF0 | (C >> 18));
      Out += char(0x80 | ((C >> 12) & 0x3F));
      Out += char(0x80 | ((C >> 6) & 0x3F));
      Out += char(0x80 | (C & 0x3F));
    }
  }
  return Out;
}

// Text is assigned only on success, so a refusal leaves the caller's string as it was.
bool FromUtf8(std::string_view Bytes, std::u16string& Text) {
  std::u16string Out;
  Out.reserve(Bytes.size());
  for (std::size_t i = 0; i < Bytes.size();) {
    const unsigned char Lead = Bytes[i];
    std::size_t Length = 0;
    // Least is the smallest code point that needs this length; it refuses overlong forms such as
    // C0 80, which decodes to 0.
    char32_t C = 0, Least = 0;
    if (Lead < 0x80) {
      Length = 1, C = Lead;
    } else if ((Lead & 0xE0) == 0xC0) {
      Length = 2, C = Lead & 0x1F, Least = 0x80;
    } else if ((Lead & 0xF0) == 0xE0) {
      Length = 3, C = Lead & 0x0F, Least = 0x800;
    } else if ((Lead & 0xF8) == 0xF0) {
      Length = 4, C = Lead & 0x07, Least = 0x10000;
    } else {
      return false;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (i + Length > Bytes.size()) return false;
    for (std::size_t k = 1; k < Length; ++k) {
      const unsigned char Next = Bytes[i + k];
      if ((Next & 0xC0) != 0x80) return false;
      C = (C << 6) | (Next & 0x3F);
    }
    if (C < Least || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return false;
    if (C >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving D83D and DE00.
      Out += char16_t(0xD800 + ((C - 0x10000) >> 10));
      Out += char16_t(0xDC00 + ((C - 0x10000) & 0x3FF));
    } else {
      Out += char16_t(C);
    }
    i += Length;
  }
  Text = std::move(Out);
  return true;
}

}  // namespace JournalFile
