; SPDX-License-Identifier: MIT
; The Windows installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kalkulyator, with a Start-menu shortcut and an
; uninstaller that removes exactly what was installed.
; Built by scripts/windows-build with these defines:
;   VERSION  1.0.0.0          SOURCE   the folder to install (kalkulyator-VERSION-win64)
;   ICON     kalkulyator.ico  OUTFILE  the installer to write
;   FILES    a list of the folder's files, as `Delete` lines for the uninstaller
;   DIRS     its sub-folders, deepest first, as `RMDir` lines

; A 64-bit installer: the program is 64-bit, and so is a Wine without wine32.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define APP "Kalkulyator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "Калькулятор"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "Kalkulyator ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "Kalkulyator developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Kalkulyator developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kalkulyator.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Kalkulyator"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Калькулятор.lnk" "$INSTDIR\kalkulyator.exe" "" "$INSTDIR\kalkulyator.exe" 0

  ; Settings > Apps lists it, per user.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Калькулятор"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kalkulyator developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalkulyator.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the installed files go, so a folder the user chose that holds other
; files keeps them.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Калькулятор.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  !include "${DIRS}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
