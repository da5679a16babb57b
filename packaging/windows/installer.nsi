; The Windows installer of both programs: a 64-bit NSIS installer that puts
; them into Program Files\Kestrova PX9 Tester, adds a Start menu shortcut for
; each, and registers an uninstaller in Apps and Features. Its pages are in
; Simplified Chinese on a Chinese system and in English elsewhere; /S installs
; and uninstalls without any page.
;
; scripts/package-windows.sh builds it:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=<folder with the files> -DOUTFILE=<setup.exe>
;            -DICON=<.ico> installer.nsi
; STAGE holds px9tester9x.exe, px9tester.exe, LICENSE.txt and README.txt.

Target amd64-unicode
SetCompressor /SOLID lzma
; The files keep the time stamps of the staging folder (SOURCE_DATE_EPOCH),
; so that two builds of the same sources give the same installer.
SetDateSave on

!ifndef VERSION | STAGE | OUTFILE | ICON
  !error "VERSION, STAGE, OUTFILE and ICON must be defined (-DVERSION=... -DSTAGE=... -DOUTFILE=... -DICON=...)"
!endif

!define PRODUCT "Kestrova PX9 Tester"
; The company the programs' version information names.
!define PUBLISHER "Kestrova"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KestrovaPX9Tester"
!define UNINSTALLER "uninstall.exe"

!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Unicode true
RequestExecutionLevel admin
ManifestDPIAware true
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; A new version goes where the installed one is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 Kestrova PX9 tester developers. MIT License."
VIAddVersionKey /LANG=1033 "OriginalFilename" "kestrova-px9-tester-${VERSION}-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the language of any system that is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

; The shortcuts' descriptions (their tooltips in the Start menu) say which
; program to use.
LangString DESC_PX9TESTER9X ${LANG_ENGLISH} \
  "Receipt printer and cash drawer test on COM1-COM4 or LPT1-LPT2: for a serial port or USB serial adapter numbered COM1-COM4"
LangString DESC_PX9TESTER ${LANG_ENGLISH} \
  "Series tester: reaches the computer's first four serial ports through COM5-COM8, or LPT1-LPT2"
LangString DESC_PX9TESTER9X ${LANG_SIMPCHINESE} \
  "小票打印机和钱箱测试（COM1-COM4 或 LPT1-LPT2）：适用于编号为 COM1-COM4 的串口或 USB 转串口适配器"
LangString DESC_PX9TESTER ${LANG_SIMPCHINESE} \
  "系列测试程序：通过 COM5-COM8 访问本机的前四个串口，或使用 LPT1-LPT2"

Section "-Programs"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\px9tester9x.exe"
  File "${STAGE}\px9tester.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\px9tester9x.lnk" "$INSTDIR\px9tester9x.exe" "" \
    "$INSTDIR\px9tester9x.exe" 0 SW_SHOWNORMAL "" "$(DESC_PX9TESTER9X)"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\px9tester.lnk" "$INSTDIR\px9tester.exe" "" \
    "$INSTDIR\px9tester.exe" 0 SW_SHOWNORMAL "" "$(DESC_PX9TESTER)"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\px9tester9x.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Removes exactly what the installer made; a file someone else put into the
; folder stays, and so does the folder then.
Section "Uninstall"
  SetShellVarContext all
  Delete /REBOOTOK "$INSTDIR\px9tester9x.exe"
  Delete /REBOOTOK "$INSTDIR\px9tester.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir /REBOOTOK "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\px9tester9x.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\px9tester.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
