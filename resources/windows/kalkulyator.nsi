; SPDX-License-Identifier: MIT
; The Windows installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kalkulyator, with a Start-menu shortcut and an
; uninstaller that removes exactly what was installed.
; Built by scripts/windows-build with these defines:
;   VERSION  1.0.0.0          SOURCE   the folder to install (kalkulyator-VERSION-win64)
;   ICON     kalkulyator.ico  OUTFILE  the installer to write
;   FILES    the folder's files, one `!insertmacro INSTALLED_FILE "name"` a line
;   DIRS     its sub-folders, deepest first, one `!insertmacro INSTALLED_DIR "name"` a line
;   LICENCE  the text the licence page shows (the program's licence, then the notices)
;   PICTURE  the welcome and finish pages' picture at 96 dpi; PICTURE_144 and
;            PICTURE_192 the same at 144 and 192 dpi
;   PUBLISHER  the copyright holder the licence names

; A 64-bit installer: the program is 64-bit, and so is a Wine without wine32.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; Windows scales the pages' layout with the display instead of stretching a
; 96-dpi bitmap of them.
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,System"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define APP "Kalkulyator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; Held by every running calculator (ui/platform/RunningMarkWindows.cpp).
!define RUNNING_MARK "Local\Kalkulyator.Running"

; The name a user reads is «Калькулятор» everywhere. Russian declines it, so
; every text that names it is written out below in the case it needs.
Name "Калькулятор"
Caption "Установка Калькулятора"
UninstallCaption "Удаление Калькулятора"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "Калькулятор ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "Калькулятор"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка Калькулятора"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_CUSTOMFUNCTION_GUIINIT PictureForTheDisplay
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Прервать установку Калькулятора?"
!define MUI_UNABORTWARNING
!define MUI_UNABORTWARNING_TEXT "Прервать удаление Калькулятора?"

!define MUI_WELCOMEPAGE_TITLE "Вас приветствует мастер установки Калькулятора"
!define MUI_WELCOMEPAGE_TEXT "Мастер установит Калькулятор ${VERSION} на этот компьютер для вас. Права администратора не нужны.$\r$\n$\r$\nЕсли Калькулятор запущен, закройте его перед установкой.$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_TEXT "Лицензия"
!define MUI_PAGE_HEADER_SUBTEXT "Калькулятор — свободная программа."
!define MUI_LICENSEPAGE_TEXT_TOP "Условия, на которых распространяются Калькулятор и входящие в него компоненты:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Эти тексты также лежат в папке программы: LICENSE.txt и THIRD-PARTY-NOTICES.txt. Нажмите «Далее», чтобы продолжить."
!define MUI_LICENSEPAGE_BUTTON "&Далее >"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"

!define MUI_PAGE_HEADER_TEXT "Папка установки"
!define MUI_PAGE_HEADER_SUBTEXT "Выберите папку, в которую будет установлен Калькулятор."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Калькулятор будет установлен в указанную папку. Чтобы выбрать другую, нажмите «Обзор...». Нажмите «Установить», чтобы начать установку."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Папка установки"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Установка"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, пока файлы Калькулятора копируются..."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Установка завершена"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Калькулятор установлен."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Установка прервана"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Калькулятор не установлен: ни один файл не изменён."
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "Калькулятор установлен"
!define MUI_FINISHPAGE_TEXT "Калькулятор можно найти в меню «Пуск». Удалить его можно в разделе «Параметры» > «Приложения».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть мастер."
!define MUI_FINISHPAGE_RUN "$INSTDIR\kalkulyator.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Запустить Калькулятор"
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Удаление Калькулятора"
!define MUI_PAGE_HEADER_SUBTEXT "Калькулятор будет удалён с этого компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Калькулятор будет удалён из указанной папки. Если он запущен, закройте его. Нажмите «Удалить», чтобы начать удаление."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Папка:"
!insertmacro MUI_UNPAGE_CONFIRM

!define MUI_PAGE_HEADER_TEXT "Удаление"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, пока файлы Калькулятора удаляются..."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Удаление завершено"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Калькулятор удалён с этого компьютера."
; The abort texts outlive their page: the uninstaller's replace the installer's.
!undef MUI_INSTFILESPAGE_ABORTHEADER_TEXT
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Удаление не завершено"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Калькулятор удалён не полностью: его запись в «Приложениях» оставлена."
; The result stays on the screen until the user closes it.
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; Remaining texts of the installer itself that would name the program in the
; wrong case.
LangString ^UninstallingText ${LANG_RUSSIAN} "Калькулятор будет удалён с этого компьютера."
LangString ^DirText ${LANG_RUSSIAN} "Калькулятор будет установлен в указанную папку."
LangString ^DirBrowseText ${LANG_RUSSIAN} "Выберите папку для Калькулятора:"
LangString ^ClickInstall ${LANG_RUSSIAN} "Нажмите «Установить», чтобы начать установку."

LangString RUNNING ${LANG_RUSSIAN} "Калькулятор запущен. Закройте его и нажмите „Повтор“."
LangString LEFT_BEHIND ${LANG_RUSSIAN} "Не удалось удалить эти файлы Калькулятора:$\r$\n$R0$\r$\n$\r$\nВозможно, их использует другая программа. Закройте её и запустите удаление ещё раз: запись Калькулятора в «Приложениях» оставлена для этого."

; The welcome and finish pages' picture, drawn for the display's resolution
; so that it is as sharp as the text beside it.
Function PictureForTheDisplay
  System::Call 'user32::GetDpiForWindow(p $HWNDPARENT) i .r0'
  ${If} $0 > 120
    ${If} $0 > 168
      File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${PICTURE_192}"
    ${Else}
      File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${PICTURE_144}"
    ${EndIf}
  ${EndIf}
FunctionEnd

; Waits until no calculator is running: it holds its running mark, or one of
; its programs cannot be opened for writing (a running program's file cannot
; be). Cancel, and silent mode, abort without having changed anything.
!macro IF_IN_USE FILE LABEL
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $2 "${FILE}" a
    ${If} ${Errors}
      Goto ${LABEL}
    ${EndIf}
    FileClose $2
  ${EndIf}
!macroend
!macro WAIT_UNTIL_CLOSED UN
Function ${UN}WaitUntilClosed
  retry:
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    Goto running
  ${EndIf}
  !insertmacro IF_IN_USE "$INSTDIR\kalkulyator.exe" running
  !insertmacro IF_IN_USE "$INSTDIR\kalkulyator-keys.exe" running
  Return
  running:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDRETRY retry
  SetErrorLevel 3
  Abort "$(RUNNING)"
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Section "Калькулятор"
  SetShellVarContext current
  Call WaitUntilClosed
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Калькулятор.lnk" "$INSTDIR\kalkulyator.exe" "" "$INSTDIR\kalkulyator.exe" 0

  ; Settings > Apps lists it, per user: one entry, however often it is installed.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Калькулятор"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalkulyator.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the installed files go, so a folder the user chose that holds other
; files keeps them. The entry in Settings > Apps, the uninstaller and the
; shortcut go only once every file has gone: otherwise the user is told what
; is left and can run the uninstaller again.
Section "Uninstall"
  SetShellVarContext current
  Call un.WaitUntilClosed

  !macro INSTALLED_FILE NAME
    Delete "$INSTDIR\${NAME}"
  !macroend
  !include "${FILES}"
  !macroundef INSTALLED_FILE

  StrCpy $R0 ""
  !macro INSTALLED_FILE NAME
    ${If} ${FileExists} "$INSTDIR\${NAME}"
      StrCpy $R0 "$R0$\r$\n    ${NAME}"
    ${EndIf}
  !macroend
  !include "${FILES}"
  !macroundef INSTALLED_FILE
  ${If} $R0 != ""
    MessageBox MB_OK|MB_ICONSTOP "$(LEFT_BEHIND)" /SD IDOK
    SetErrorLevel 4
    Abort
  ${EndIf}

  Delete "$SMPROGRAMS\Калькулятор.lnk"
  Delete "$INSTDIR\uninstall.exe"
  !macro INSTALLED_DIR NAME
    RMDir "$INSTDIR\${NAME}"
  !macroend
  !include "${DIRS}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
