; The Windows installer of both programs: a 64-bit NSIS installer that puts
; them into Program Files\Kestrova PX9 Tester, adds a Start menu shortcut for
; each (named as the Linux menu names the programs, in the installer's
; language), offers to start px9tester9x when it is done, and registers an
; uninstaller in Apps and Features. Its pages are in Simplified Chinese on a
; Chinese system and in English elsewhere; /S installs and uninstalls without
; any page.
;
; It keeps what it did not bring: its documents have names of its own, a
; folder that holds a file of one of its names (other than its own earlier
; installation) is refused before anything is written, the uninstaller
; removes only the files it installed, and a folder it creates outside
; Program Files gets Program Files' permissions (administrators and SYSTEM
; full control, users read and run), so that no user can replace the
; program the all-users shortcut starts.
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
; The documents, under names no folder of the user's is likely to hold.
!define README "px9tester-README.txt"
!define LICENSE "px9tester-LICENSE.txt"
; Program Files' permissions, for a folder made elsewhere: not inherited
; (P), SYSTEM and administrators full control, users read and execute.
!define FOLDER_SDDL "D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"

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
; The finish page offers to start px9tester9x, as the user who is logged on
; (through Explorer), not with the installer's administrator rights.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(START_PX9TESTER9X)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartPx9tester9x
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

; The Start menu names the programs as the Linux menu does (packaging/*.desktop).
LangString NAME_PX9TESTER9X ${LANG_ENGLISH} "Kestrova PX9 Printer Tester"
LangString NAME_PX9TESTER ${LANG_ENGLISH} "Kestrova PX9 Series Print Tester (Version 1.0)"
LangString NAME_PX9TESTER9X ${LANG_SIMPCHINESE} "KestrovaPX9打印机测试程序"
LangString NAME_PX9TESTER ${LANG_SIMPCHINESE} "KestrovaPX9系列打印测试程序(版本1.0)"
LangString START_PX9TESTER9X ${LANG_ENGLISH} "Start Kestrova PX9 Printer Tester"
LangString START_PX9TESTER9X ${LANG_SIMPCHINESE} "启动KestrovaPX9打印机测试程序"
LangString FOLDER_HOLDS_OTHER_FILES ${LANG_ENGLISH} \
  "$INSTDIR already holds a file named $R0 that this installer did not put there. Nothing was installed: choose a new or empty folder."
LangString FOLDER_HOLDS_OTHER_FILES ${LANG_SIMPCHINESE} \
  "$INSTDIR 中已有一个名为 $R0 的文件，它不是本安装程序放入的。未安装任何内容：请选择一个新的或空的文件夹。"
LangString FOLDER_NOT_PROTECTED ${LANG_ENGLISH} \
  "The permissions of $INSTDIR could not be set so that only administrators can change the programs. Nothing was installed."
LangString FOLDER_NOT_PROTECTED ${LANG_SIMPCHINESE} \
  "无法为 $INSTDIR 设置只允许管理员更改程序的权限。未安装任何内容。"

Function StartPx9tester9x
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\px9tester9x.exe"'
FunctionEnd

; Stops the installer, before anything is written, when the folder holds a
; file of one of the installer's names that an earlier installation of these
; programs in that folder did not bring.
!macro REFUSE_IF_PRESENT name
  StrCpy $R0 "${name}"
  IfFileExists "$INSTDIR\${name}" refuse
!macroend

Function RefuseOtherFiles
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 $INSTDIR done
  !insertmacro REFUSE_IF_PRESENT "px9tester9x.exe"
  !insertmacro REFUSE_IF_PRESENT "px9tester.exe"
  !insertmacro REFUSE_IF_PRESENT "${README}"
  !insertmacro REFUSE_IF_PRESENT "${LICENSE}"
  !insertmacro REFUSE_IF_PRESENT "${UNINSTALLER}"
  Goto done
refuse:
  MessageBox MB_ICONSTOP|MB_OK "$(FOLDER_HOLDS_OTHER_FILES)" /SD IDOK
  SetErrorLevel 2
  Quit
done:
FunctionEnd

; A folder this installer has just made outside Program Files inherits what
; its parent allows (on C:\ any user may change it): it gets Program Files'
; permissions instead, or the installation stops.
Function ProtectNewFolder
  StrLen $1 "$PROGRAMFILES64\"
  StrCpy $0 "$INSTDIR\" $1
  StrCmp $0 "$PROGRAMFILES64\" done
  StrLen $1 "$PROGRAMFILES\"
  StrCpy $0 "$INSTDIR\" $1
  StrCmp $0 "$PROGRAMFILES\" done
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${FOLDER_SDDL}", i 1, *p .r1, p 0) i .r0'
  IntCmp $0 0 failed
  System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r2, *p .r3, *i .r4) i .r0'
  IntCmp $0 0 freed
  ; SE_FILE_OBJECT; DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION
  System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i 0x80000004, p 0, p 0, p r3, p 0) i .r0'
  IntCmp $0 0 0 freed freed
  System::Call 'kernel32::LocalFree(p r1)'
  Goto done
freed:
  System::Call 'kernel32::LocalFree(p r1)'
failed:
  RMDir "$INSTDIR"
  MessageBox MB_ICONSTOP|MB_OK "$(FOLDER_NOT_PROTECTED)" /SD IDOK
  SetErrorLevel 2
  Quit
done:
FunctionEnd

Section "-Programs"
  SetShellVarContext all
  Call RefuseOtherFiles
  IfFileExists "$INSTDIR\*.*" +3 0
    CreateDirectory "$INSTDIR"
    Call ProtectNewFolder
  SetOutPath "$INSTDIR"
  File "${STAGE}\px9tester9x.exe"
  File "${STAGE}\px9tester.exe"
  File "/oname=${LICENSE}" "${STAGE}\LICENSE.txt"
  File "/oname=${README}" "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(NAME_PX9TESTER9X).lnk" "$INSTDIR\px9tester9x.exe" "" \
    "$INSTDIR\px9tester9x.exe" 0 SW_SHOWNORMAL "" "$(DESC_PX9TESTER9X)"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(NAME_PX9TESTER).lnk" "$INSTDIR\px9tester.exe" "" \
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

; Removes exactly what the installer made, by the names it gave: a file
; someone else put into the folder stays (the installer never takes a name
; that is there), and so does the folder then. The shortcuts have the names
; of either language, whichever the installation used.
Section "Uninstall"
  SetShellVarContext all
  Delete /REBOOTOK "$INSTDIR\px9tester9x.exe"
  Delete /REBOOTOK "$INSTDIR\px9tester.exe"
  Delete "$INSTDIR\${LICENSE}"
  Delete "$INSTDIR\${README}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir /REBOOTOK "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\Kestrova PX9 Printer Tester.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Kestrova PX9 Series Print Tester (Version 1.0).lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\KestrovaPX9打印机测试程序.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\KestrovaPX9系列打印测试程序(版本1.0).lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
