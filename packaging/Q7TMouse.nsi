; Q7TMouse-Setup-<version>.exe: installs the program for every user of the
; machine, lets a standard user save profiles and macros, starts it at log-on,
; upgrades in place and uninstalls by list. Built by packaging/CMakeLists.txt,
; which defines VERSION, PRODUCT_NAME (the product's name as the program shows
; it, from its language file), ICON, HELPER (SetupTool.exe), PRODUCT_FILES (the
; generated file lists) and OUTFILE.
;
; Silent switches: /S, /D=<folder> (last on the line, unquoted, as NSIS wants);
; the uninstaller takes /S and /PURGE (also remove profiles and macros). An
; uninstaller runs on from a copy of itself in %TEMP% and its first process
; returns at once; a script that must wait copies Uninstall.exe out of the
; folder itself and runs the copy with _?=<folder> last (README).

Unicode true
; A 64-bit setup for a 64-bit program: Program Files and the registry in the
; view the program reads, with no redirection to fight.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "${PRODUCT_FILES}"

; The short name of the folder, the Start-menu shortcut and the Apps and
; Features entry; what the setup says names the product as PRODUCT_NAME.
!define PRODUCT "Q7T Mouse"
!define PUBLISHER "Velda"
; Where the program keeps its profile table and macros (HKLM).
!define SETTINGS_KEY "Software\VELDA\Q7TMouse"
!define VENDOR_KEY "Software\VELDA"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Q7TMouse"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; One setup or uninstaller at a time: both change the same folder and keys.
!define SETUP_MUTEX "Q7TMouseSetup"
; ERROR_ALREADY_EXISTS
!define ALREADY_EXISTS 183

Name "${PRODUCT_NAME}"
Caption "${PRODUCT_NAME} ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An installed copy is upgraded where it is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PUBLISHER} ${PRODUCT_NAME} ${VERSION}"

; The version resource says what the program's own says (resources/q7tmouse.rc).
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "CompanyName" "VELDA"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Q7TMouse"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "LegalCopyright" "VELDA"
VIAddVersionKey /LANG=1033 "OriginalFilename" "Q7TMouse-Setup-${VERSION}.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT_NAME} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Var SetupMutex

; Ends this process when another setup or uninstaller runs; says so unless silent.
!macro OneAtATime
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0 ?e'
  Pop $1
  StrCpy $SetupMutex $0
  ${If} $1 = ${ALREADY_EXISTS}
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT_NAME} Setup is already running." /SD IDOK
    Abort
  ${EndIf}
!macroend

; The helper, unpacked to the plugins folder (removed when the setup ends).
!macro UnpackHelper
  InitPluginsDir
  File "/oname=$PLUGINSDIR\SetupTool.exe" "${HELPER}"
!macroend

; Files of a running program cannot be replaced or removed.
!macro CloseProgram
  DetailPrint "Closing ${PRODUCT_NAME}..."
  nsExec::ExecToLog '"$PLUGINSDIR\SetupTool.exe" close'
  Pop $0
!macroend

; Runs the helper; a refusal is shown (unless silent) and ends the setup with exit code 3.
!macro Helper ARGS WHAT
  nsExec::ExecToLog `"$PLUGINSDIR\SetupTool.exe" ${ARGS}`
  Pop $0
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "Setup could not ${WHAT} (SetupTool: $0)." /SD IDOK
    SetErrorLevel 3
  ${EndIf}
!macroend

Function .onInit
  !insertmacro OneAtATime
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function StartProgram
  Exec '"$INSTDIR\Start.exe"'
FunctionEnd

Section "-Program"
  !insertmacro UnpackHelper
  !insertmacro CloseProgram
  !insertmacro InstallProductFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The program saves profiles in Profile\ and its table and macros under
  ; HKLM: in Program Files neither is open to a standard user by default.
  !insertmacro Helper `grant-folder "$INSTDIR\Profile"` "let users save profiles"
  !insertmacro Helper `grant-key "${SETTINGS_KEY}"` "let users save macros"

  ; Start.exe decides nothing: the program ends by itself when no mouse is there.
  WriteRegStr HKLM "${RUN_KEY}" "Q7TMouse" '"$INSTDIR\Start.exe"'
  CreateShortCut "${SHORTCUT}" "$INSTDIR\Start.exe" "" "$INSTDIR\Q7TMouse.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Q7TMouse.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "-un.Program"
  !insertmacro UnpackHelper
  !insertmacro CloseProgram
  !insertmacro RemoveProductFiles
  Delete "$INSTDIR\Uninstall.exe"
  DeleteRegValue HKLM "${RUN_KEY}" "Q7TMouse"
  Delete "${SHORTCUT}"
SectionEnd

Section /o "un.Also remove my profiles and macros" Purge
  RMDir /r "$INSTDIR\Profile"
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
SectionEnd

; Last, so that the entry stays listed until everything else is done.
Section "-un.Finish"
  ; An empty Profile\ is the setup's, not the user's; folders go only when empty.
  RMDir "$INSTDIR\Profile"
  RMDir "$INSTDIR"
  ; Another setup may start once the entry is gone (a reinstall right after).
  System::Call 'kernel32::CloseHandle(p $SetupMutex)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; After the sections: it selects one by its name.
Function un.onInit
  !insertmacro OneAtATime
  SetRegView 64
  SetShellVarContext all
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${Purge}
  ${EndIf}
FunctionEnd
