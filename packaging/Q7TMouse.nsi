; Q7TMouse-Setup-<version>.exe: installs the program for every user of the
; machine, lets a standard user save profiles and macros, starts it at log-on,
; upgrades in place and uninstalls by list. Built by packaging/CMakeLists.txt,
; which defines VERSION, PRODUCT_NAME (the product's name as the program shows
; it, from its language file), ICON, HELPER (SetupTool.exe), PRODUCT_FILES (the
; generated file lists), DIST (the laid-out product folder) and OUTFILE.
;
; Silent switches: /S, /LANG=<tag> (the language of the program and of the
; setup, one of LANGUAGE_TAGS; an unknown tag ends the setup with exit code 4
; before anything is installed), /D=<folder> (last on the line, unquoted, as NSIS wants);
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
Caption "$(str_caption)"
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
!define MUI_FINISHPAGE_RUN_TEXT "$(str_start_now)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The setup's languages, each with the NSIS name of its stock translation and
; the tag of the program's language file (languages\<tag>.xml); English first,
; the fallback.
!define LANGUAGE_TAGS "en, de, fr, es, pt-BR, it, pl, ru, tr, zh-Hans, zh-Hant, ja, ko"
!macro ForEachLanguage DO
  !insertmacro ${DO} English en
  !insertmacro ${DO} German de
  !insertmacro ${DO} French fr
  !insertmacro ${DO} Spanish es
  !insertmacro ${DO} PortugueseBR pt-BR
  !insertmacro ${DO} Italian it
  !insertmacro ${DO} Polish pl
  !insertmacro ${DO} Russian ru
  !insertmacro ${DO} Turkish tr
  !insertmacro ${DO} SimpChinese zh-Hans
  !insertmacro ${DO} TradChinese zh-Hant
  !insertmacro ${DO} Japanese ja
  !insertmacro ${DO} Korean ko
!macroend

!macro AddLanguage NLF TAG
  !insertmacro MUI_LANGUAGE "${NLF}"
!macroend
!insertmacro ForEachLanguage AddLanguage
!include "${__FILEDIR__}/SetupTexts.nsh"

; The language page lists every language, not only those of the system's code
; page; it speaks the Windows display language's (NSIS takes a change of
; $LANGUAGE only once .onInit is over), and starts on the preselected one.
!define MUI_LANGDLL_ALLLANGUAGES
!define MUI_LANGDLL_WINDOWTITLE "$(str_caption)"
!define MUI_LANGDLL_INFO "$(str_choose_language)"

; $LANGUAGE of a tag ($R0, any case, as BCP 47 tags are), and $R1 the tag;
; both unchanged when none matches.
!macro LanguageOfTag NLF TAG
  ${If} $R0 == "${TAG}"
    StrCpy $LANGUAGE ${LANG_${NLF}}
    StrCpy $R1 "${TAG}"
  ${EndIf}
!macroend

; $LanguageTag of $LANGUAGE.
!macro TagOfLanguage NLF TAG
  ${If} $LANGUAGE = ${LANG_${NLF}}
    StrCpy $LanguageTag "${TAG}"
  ${EndIf}
!macroend

; The chosen language's file is the one the program reads.
!macro InstallLanguageFile NLF TAG
  ${If} $LanguageTag == "${TAG}"
    SetOutPath "$INSTDIR"
    File "/oname=language.xml" "${DIST}/languages/${TAG}.xml"
  ${EndIf}
!macroend

; $LANGUAGE of the Windows display language's primary language ($1).
!macro PrimaryLanguage NLF TAG
  IntOp $2 ${LANG_${NLF}} & 0x3FF
  ${If} $1 = $2
    StrCpy $LANGUAGE ${LANG_${NLF}}
  ${EndIf}
!macroend

Var SetupMutex
; The chosen language's tag, stored with the Apps and Features entry.
Var LanguageTag

; Ends this process when another setup or uninstaller runs; says so unless silent.
!macro OneAtATime
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0 ?e'
  Pop $1
  StrCpy $SetupMutex $0
  ${If} $1 = ${ALREADY_EXISTS}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(str_already_running)" /SD IDOK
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
  DetailPrint "$(str_closing)"
  nsExec::ExecToLog '"$PLUGINSDIR\SetupTool.exe" close'
  Pop $0
!macroend

; Runs the helper; a refusal is shown (unless silent; the message names $0)
; and ends the setup with exit code 3.
!macro Helper ARGS MESSAGE
  nsExec::ExecToLog `"$PLUGINSDIR\SetupTool.exe" ${ARGS}`
  Pop $0
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "${MESSAGE}" /SD IDOK
    SetErrorLevel 3
  ${EndIf}
!macroend

Function .onInit
  !insertmacro OneAtATime
  SetRegView 64
  SetShellVarContext all
  Call ChooseLanguage
FunctionEnd

; /LANG= first; else an installed copy's language (a copy from before the
; choice was English); else the Windows display language: the same primary
; language (de-AT is German, pt-PT Brazilian Portuguese), Chinese by its script
; (Taiwan, Hong Kong and Macao write Traditional), English when none matches.
; The page, unless silent, starts on that one.
Function ChooseLanguage
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $1 $0 & 0x3FF
  StrCpy $LANGUAGE ${LANG_ENGLISH}
  !insertmacro ForEachLanguage PrimaryLanguage
  ${If} $LANGUAGE = ${LANG_TRADCHINESE}
  ${AndIf} $0 <> 0x0404
  ${AndIf} $0 <> 0x0C04
  ${AndIf} $0 <> 0x1404
  ${AndIf} $0 <> 0x7C04
    StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
  ${EndIf}

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/LANG=" $R0
  ${IfNot} ${Errors}
    StrCpy $R1 ""
    !insertmacro ForEachLanguage LanguageOfTag
    ${If} $R1 == ""
      MessageBox MB_OK|MB_ICONSTOP "$(str_unknown_language)" /SD IDOK
      SetErrorLevel 4
      Quit
    ${EndIf}
  ${Else}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "Language"
      ${If} $R0 == ""
        StrCpy $R0 "en"
      ${EndIf}
      !insertmacro ForEachLanguage LanguageOfTag
    ${EndIf}
  ${EndIf}

  !insertmacro MUI_LANGDLL_DISPLAY
  !insertmacro ForEachLanguage TagOfLanguage
FunctionEnd

Function StartProgram
  Exec '"$INSTDIR\Start.exe"'
FunctionEnd

Section "-Program"
  !insertmacro UnpackHelper
  !insertmacro CloseProgram
  !insertmacro InstallProductFiles
  !insertmacro ForEachLanguage InstallLanguageFile
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The program saves profiles in Profile\ and its table and macros under
  ; HKLM: in Program Files neither is open to a standard user by default.
  !insertmacro Helper `grant-folder "$INSTDIR\Profile"` "$(str_cannot_share_profiles)"
  !insertmacro Helper `grant-key "${SETTINGS_KEY}"` "$(str_cannot_share_macros)"

  ; Start.exe decides nothing: the program ends by itself when no mouse is there.
  WriteRegStr HKLM "${RUN_KEY}" "Q7TMouse" '"$INSTDIR\Start.exe"'
  CreateShortCut "${SHORTCUT}" "$INSTDIR\Start.exe" "" "$INSTDIR\Q7TMouse.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Q7TMouse.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; What an upgrade keeps; the program's own key is the user's to change.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Language" "$LanguageTag"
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

Section /o "un.$(str_purge)" Purge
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
  ; The uninstaller speaks the installed language.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "Language"
  !insertmacro ForEachLanguage LanguageOfTag
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${Purge}
  ${EndIf}
FunctionEnd
