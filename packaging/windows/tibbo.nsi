; The Windows installer, tibbo-setup-x64.exe: tibbo.exe with its animations/ and sounds/,
; LICENSE and README.txt, a Start-menu shortcut and an entry in Add/Remove Programs, with an
; uninstaller. For everyone in Program Files by default, or for the current user alone in
; their own programs folder (the page's choice, or /CurrentUser on the command line). /S
; installs and uninstalls silently.
;
; The installer and the uninstaller run as the user who starts them (asInvoker): an install
; for the current user never asks for an administrator. An install for everyone, when not
; already elevated, starts itself again through the "runas" verb (Windows' elevation
; prompt) and ends with that run's outcome.
;
; A pet running from the folder is asked to close (WM_CLOSE to its window, as Esc does)
; before anything there changes; one that does not close stops the run before it has
; changed anything (interactive: retry or cancel; silent: exit code 2). The Add/Remove
; Programs entry's silent uninstall runs in place, so that its exit code tells the truth.
;
; scripts/windows/build-installer.sh builds it; it defines
;   STAGING         the program's folder as scripts/windows/build-zip.sh stages it
;   UNINSTALL_LIST  an include that deletes each file the installer copies from STAGING,
;                   then each of its folders, deepest first
;   INSTALLED_LIST  the same files and folders as a text file (UTF-16), installed as
;                   installed-files.txt: the next install deletes what it lists first, so an
;                   upgrade leaves none of the old version's files that the new one lacks
;   ENGINE          the skin engine, SkinH_EL.dll, as the Windows build makes it
;   ICON            tibbo.ico
;   VERSION         the program's version, as major.minor.patch
;   PUBLISHER       who makes it (the version resources' CompanyName)
;   COPYRIGHT       the version resources' LegalCopyright
;   OUTFILE         the installer to write
; and, when the build signs what it makes, SIGN: the command that signs a file in place.

!ifndef STAGING | UNINSTALL_LIST | INSTALLED_LIST | ENGINE | ICON | VERSION | PUBLISHER | COPYRIGHT | OUTFILE
  !error "STAGING, UNINSTALL_LIST, INSTALLED_LIST, ENGINE, ICON, VERSION, PUBLISHER, COPYRIGHT, OUTFILE: see scripts/windows/build-installer.sh"
!endif

Unicode true
; The 64-bit stub: a 64-bit-only Windows (or Wine) has no room for a 32-bit installer.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all

!ifdef SIGN
  ; The uninstaller is signed before the installer takes it in, the installer once written.
  !uninstfinalize '"${SIGN}" "%1"' = 0
  !finalize '"${SIGN}" "%1"' = 0
!endif

!define NAME "Tibbo"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define INSTALLED_FILES "installed-files.txt"
; The pet's window class (platform/windows/host_window.cpp).
!define PET_WINDOW_CLASS "TibboPetWindow"
; The exit code of a run that stopped before changing anything.
!define NOTHING_DONE 2

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include TextFunc.nsh
!include WinMessages.nsh
!include WordFunc.nsh

Var Mode          ; AllUsers or CurrentUser
Var ModeChosen    ; set when the command line chose the mode
Var Elevated      ; set in the run that a not-elevated one started elevated
Var FolderGiven   ; the folder given with /D=
Var ElevatedFolder ; the folder the elevated run installed into
Var AllUsersRadio
Var CurrentUserRadio

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_LICENSE "${STAGING}/LICENSE"
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; An elevated run ends without it: the pet it started would run elevated. The run that
; started it offers to start the pet instead.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!define MUI_FINISHPAGE_RUN "$INSTDIR\tibbo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${NAME}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- Shared by the installer and the uninstaller -------------------------------------------

!macro SHARED_FUNCTIONS UN
; Pushes "Admin" when this run may write for everyone (an elevated administrator).
Function ${UN}IsAdmin
  !ifdef STAND_IN_ACCOUNT
    ; For the tests alone (build-installer.sh's TIBBO_INSTALLER_STAND_IN_ACCOUNT), where
    ; Wine's user is an administrator already: "filtered", an administrator only once run
    ; again elevated (a Windows administrator's asInvoker run); "standard", never.
    ${If} "${STAND_IN_ACCOUNT}" == "filtered"
    ${AndIf} $Elevated != ""
      Push "Admin"
    ${Else}
      Push "User"
    ${EndIf}
  !else
    UserInfo::GetAccountType
  !endif
FunctionEnd

; The mode's shell folders and registry root (SHCTX): everyone's or the current user's.
Function ${UN}UseMode
  ${If} $Mode == "AllUsers"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Runs this program again, elevated through the "runas" verb, with /Elevated= and the given
; parameters (on the stack; an uninstaller's _?= must stay last), and waits for it. Pushes
; "0" when that run finished its job, anything else when it did not (elevation refused, a
; failure, a cancel): the elevated run writes "0" and its folder into the file named after
; /Elevated= only when it succeeds.
Function ${UN}RunElevated
  Exch $R0
  Push $R1
  Push $R2
  InitPluginsDir
  StrCpy $R1 "$PLUGINSDIR\elevated-result.txt"
  Delete $R1
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" '/Elevated="$R1" $R0'
  StrCpy $R2 "failed"
  ${IfNot} ${Errors}
    ClearErrors
    FileOpen $R0 $R1 r
    ${IfNot} ${Errors}
      FileRead $R0 $R2
      FileRead $R0 $ElevatedFolder
      FileClose $R0
      ${TrimNewLines} $R2 $R2
      ${TrimNewLines} $ElevatedFolder $ElevatedFolder
    ${EndIf}
  ${EndIf}
  StrCpy $R0 $R2
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

; In a run started by RunElevated: tells the run that started it that this one succeeded.
Function ${UN}ReportSuccess
  ${If} $Elevated != ""
    FileOpen $R0 $Elevated w
    FileWrite $R0 "0$\r$\n$INSTDIR$\r$\n"
    FileClose $R0
  ${EndIf}
FunctionEnd

; Asks each pet window on this desktop whose program is the folder's tibbo.exe to close, as
; Esc does, and waits up to some 5 s until the folder's tibbo.exe is no longer running (it
; can then be opened for writing: a running program's file cannot). Pushes "free" or "busy".
Function ${UN}ClosePets
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  ${IfNot} ${FileExists} "$INSTDIR\tibbo.exe"
    StrCpy $R3 "free"
    Goto done
  ${EndIf}
  StrCpy $R0 0
  ${Do}
    FindWindow $R0 "${PET_WINDOW_CLASS}" "" "" $R0
    ${If} $R0 == 0
      ${Break}
    ${EndIf}
    ; The window's program: only a pet from this folder holds its files.
    System::Call 'user32::GetWindowThreadProcessId(p $R0, *i .R1)'
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i $R1) p .R1'
    ${If} $R1 != 0
      StrCpy $R2 ""
      System::Call 'kernel32::QueryFullProcessImageNameW(p $R1, i 0, w .R2, *i ${NSIS_MAX_STRLEN})'
      System::Call 'kernel32::CloseHandle(p $R1)'
      ${If} $R2 == "$INSTDIR\tibbo.exe"
        DetailPrint "Asking ${NAME} to close"
        System::Call 'user32::PostMessageW(p $R0, i ${WM_CLOSE}, p 0, p 0)'
      ${EndIf}
    ${EndIf}
  ${Loop}
  StrCpy $R0 0
  ${Do}
    ClearErrors
    FileOpen $R1 "$INSTDIR\tibbo.exe" a
    ${IfNot} ${Errors}
      FileClose $R1
      StrCpy $R3 "free"
      ${Break}
    ${EndIf}
    StrCpy $R3 "busy"
    IntOp $R0 $R0 + 1
    ${If} $R0 > 50
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
done:
  StrCpy $R0 $R3
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

; Closes the folder's running pets; when one stays, offers to retry (interactive) or ends
; the run with NOTHING_DONE before anything has changed.
Function ${UN}EnsureNoPetRuns
  ${Do}
    Call ${UN}ClosePets
    Pop $R0
    ${If} $R0 == "free"
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${NAME} is still running from $INSTDIR and did not close.$\r$\n$\r$\nClose it, then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${NOTHING_DONE}
    Abort "${NAME} is still running from $INSTDIR: nothing was changed"
  retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro SHARED_FUNCTIONS ""
!insertmacro SHARED_FUNCTIONS "un."

; --- The installer ---------------------------------------------------------------------------

Function .onInit
  SetRegView 64
  ${GetParameters} $R9
  ClearErrors
  ${GetOptions} $R9 "/Elevated=" $Elevated
  ${If} ${Errors}
    StrCpy $Elevated ""
  ${EndIf}
  ; Today's default is everyone; an earlier install for the current user alone is found in
  ; its Add/Remove Programs entry, and the command line has the last word.
  StrCpy $Mode "AllUsers"
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == ""
  ${AndIf} $R1 != ""
    StrCpy $Mode "CurrentUser"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R9 "/CurrentUser" $R0
  ${IfNot} ${Errors}
    StrCpy $Mode "CurrentUser"
    StrCpy $ModeChosen 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R9 "/AllUsers" $R0
  ${IfNot} ${Errors}
    StrCpy $Mode "AllUsers"
    StrCpy $ModeChosen 1
  ${EndIf}
  StrCpy $FolderGiven $INSTDIR
  Call DefaultFolder
  ; A silent install for everyone elevates at once; an interactive one once its page says so.
  ${If} ${Silent}
    Call ElevateForEveryone
  ${EndIf}
FunctionEnd

; The mode's folder: the one given with /D=, or the earlier install's, or Program Files or
; the user's own programs folder.
Function DefaultFolder
  ${If} $FolderGiven != ""
    StrCpy $INSTDIR $FolderGiven
  ${ElseIf} $Mode == "AllUsers"
    ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$PROGRAMFILES64\${NAME}"
    ${EndIf}
  ${Else}
    ReadRegStr $INSTDIR HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; FOLDERID_UserProgramFiles
      ${If} $INSTDIR == ""
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
      ${EndIf}
      StrCpy $INSTDIR "$INSTDIR\${NAME}"
    ${EndIf}
  ${EndIf}
  Call UseMode
FunctionEnd

; For everyone without an administrator's rights: this run ends, an elevated one goes on.
Function ElevateForEveryone
  ${If} $Mode != "AllUsers"
    Return
  ${EndIf}
  Call IsAdmin
  Pop $R0
  ${If} $R0 == "Admin"
    Return
  ${EndIf}
  ${If} $Elevated != ""
    ; Started elevated and still not an administrator: the account may not.
    MessageBox MB_OK|MB_ICONSTOP \
      "Installing ${NAME} for everyone needs an administrator. Install it for yourself alone instead (/CurrentUser)." \
      /SD IDOK
    SetErrorLevel ${NOTHING_DONE}
    Quit
  ${EndIf}
  StrCpy $R0 "/AllUsers"
  ${If} ${Silent}
    StrCpy $R0 "/S /AllUsers"
  ${EndIf}
  ${If} $FolderGiven != ""
    StrCpy $R0 "$R0 /D=$INSTDIR"
  ${EndIf}
  HideWindow
  Push $R0
  Call RunElevated
  Pop $R0
  ${If} $R0 == "0"
    SetErrorLevel 0
    ${IfNot} ${Silent}
    ${AndIf} ${FileExists} "$ElevatedFolder\tibbo.exe"
      ; Started from here, the pet runs as the user, not elevated.
      MessageBox MB_YESNO|MB_ICONQUESTION "${NAME} is installed. Start it now?" IDNO done
      SetOutPath $ElevatedFolder
      Exec '"$ElevatedFolder\tibbo.exe"'
    ${EndIf}
  ${Else}
    SetErrorLevel ${NOTHING_DONE}
  ${EndIf}
done:
  Quit
FunctionEnd

; The pages an elevated run has shown already (welcome, licence, who) are not shown again.
Function SkipWhenElevated
  ${If} $Elevated != ""
    Abort
  ${EndIf}
FunctionEnd

Function ModePage
  ${If} $Elevated != ""
    Abort
  ${EndIf}
  ${If} $ModeChosen != ""
    ; Chosen on the command line: no page, but elevated all the same where needed.
    Call ElevateForEveryone
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Who should ${NAME} be installed for?"
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 24u "${NAME} can be installed for everyone who uses this computer (an administrator is asked), or for you alone."
  Pop $R0
  ${NSD_CreateRadioButton} 10u 36u -10u 12u "For &everyone who uses this computer"
  Pop $AllUsersRadio
  ${NSD_CreateRadioButton} 10u 54u -10u 12u "For &me alone"
  Pop $CurrentUserRadio
  ${If} $Mode == "AllUsers"
    ${NSD_Check} $AllUsersRadio
  ${Else}
    ${NSD_Check} $CurrentUserRadio
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $AllUsersRadio $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $Mode "AllUsers"
  ${Else}
    StrCpy $Mode "CurrentUser"
  ${EndIf}
  Call DefaultFolder
  Call ElevateForEveryone
FunctionEnd

; Deletes what an earlier install listed in installed-files.txt (a path under the folder on
; each line, folders last and ending in \), so that none of its files stays that this
; version no longer has. Files the user added are not listed and stay.
Function RemoveEarlierFiles
  ClearErrors
  FileOpen $R0 "$INSTDIR\${INSTALLED_FILES}" r
  ${If} ${Errors}
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileReadUTF16LE $R0 $R1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    ${TrimNewLines} $R1 $R1
    ; Only a plain path inside the folder.
    ${If} $R1 == ""
    ${OrIf} $R1 == "\"
      ${Continue}
    ${EndIf}
    StrCpy $R2 $R1 1
    ${If} $R2 == "\"
      ${Continue}
    ${EndIf}
    ${WordFind} $R1 ".." "E#" $R2
    ${IfNot} ${Errors}
      ${Continue}
    ${EndIf}
    ${WordFind} $R1 ":" "E#" $R2
    ${IfNot} ${Errors}
      ${Continue}
    ${EndIf}
    StrCpy $R2 $R1 "" -1
    ${If} $R2 == "\"
      RMDir "$INSTDIR\$R1"
    ${Else}
      SetFileAttributes "$INSTDIR\$R1" NORMAL
      Delete "$INSTDIR\$R1"
    ${EndIf}
  ${Loop}
  FileClose $R0
FunctionEnd

Section "${NAME}" Program
  SectionIn RO
  Call EnsureNoPetRuns
  Call RemoveEarlierFiles
  SetOutPath "$INSTDIR"
  File "${STAGING}/tibbo.exe"
  File "${STAGING}/LICENSE"
  File "${STAGING}/README.txt"
  File /r "${STAGING}/animations"
  File /r "${STAGING}/sounds"
  ; The skin engine, hidden, as the program would write it on its first start: a user who
  ; may not write to Program Files could not start the program otherwise.
  SetFileAttributes "$INSTDIR\SkinH_EL.dll" NORMAL
  File "${ENGINE}"
  SetFileAttributes "$INSTDIR\SkinH_EL.dll" HIDDEN
  File "/oname=${INSTALLED_FILES}" "${INSTALLED_LIST}"
  SetFileAttributes "$INSTDIR\${INSTALLED_FILES}" HIDDEN
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The shortcut starts the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tibbo.exe" "" "$INSTDIR\tibbo.exe" 0

  ; HKLM for everyone, HKCU for the current user (SetShellVarContext).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tibbo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  ; The silent uninstall runs in place (_?=) rather than from a copy in %TEMP% that the
  ; first process starts and leaves: so its exit code is the uninstall's own.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder holds now, in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInstSuccess
  Call ReportSuccess
FunctionEnd

; --- The uninstaller -------------------------------------------------------------------------

Function un.onInit
  SetRegView 64
  ${GetParameters} $R9
  ClearErrors
  ${GetOptions} $R9 "/RemoveUninstaller" $R0
  ${IfNot} ${Errors}
    Call un.RemoveUninstaller
  ${EndIf}
  ClearErrors
  ${GetOptions} $R9 "/Elevated=" $Elevated
  ${If} ${Errors}
    StrCpy $Elevated ""
  ${EndIf}
  ; Installed for the current user alone: this folder is the one their entry names.
  StrCpy $Mode "AllUsers"
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    StrCpy $Mode "CurrentUser"
  ${EndIf}
  Call un.UseMode
  ${If} $Mode == "AllUsers"
    Call un.IsAdmin
    Pop $R0
    ${If} $R0 != "Admin"
      ${If} $Elevated != ""
        MessageBox MB_OK|MB_ICONSTOP "Uninstalling ${NAME} for everyone needs an administrator." /SD IDOK
        SetErrorLevel ${NOTHING_DONE}
        Quit
      ${EndIf}
      ; The folder comes last on the command line (_?=).
      StrCpy $R0 "_?=$INSTDIR"
      ${If} ${Silent}
        StrCpy $R0 "/S $R0"
      ${EndIf}
      HideWindow
      Push $R0
      Call un.RunElevated
      Pop $R2
      ${If} $R2 == "0"
        SetErrorLevel 0
      ${Else}
        SetErrorLevel ${NOTHING_DONE}
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; The copy that an uninstaller run in place leaves behind: waits (up to some 10 s) until that
; run has ended and its file can go, deletes it and the folder if it is empty, and ends.
Function un.RemoveUninstaller
  SetOutPath $TEMP
  StrCpy $R1 0
  ${Do}
    Delete "$INSTDIR\${UNINSTALLER}"
    ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ${OrIf} $R1 > 100
      ${Break}
    ${EndIf}
    IntOp $R1 $R1 + 1
    Sleep 100
  ${Loop}
  RMDir "$INSTDIR"
  ; This copy itself, at the next restart where that may be asked.
  Delete /REBOOTOK "$EXEPATH"
  SetErrorLevel 0
  Quit
FunctionEnd

Section "Uninstall"
  Call un.EnsureNoPetRuns
  Delete "$INSTDIR\tibbo.exe"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\README.txt"
  !include "${UNINSTALL_LIST}"
  ; The skin engine, installed hidden (or written by the program when it was missing).
  SetFileAttributes "$INSTDIR\SkinH_EL.dll" NORMAL
  Delete "$INSTDIR\SkinH_EL.dll"
  SetFileAttributes "$INSTDIR\${INSTALLED_FILES}" NORMAL
  Delete "$INSTDIR\${INSTALLED_FILES}"
  ${If} $EXEDIR == $INSTDIR
    ; Running in place: this program's own file stays open until it ends. A copy of it in
    ; %TEMP% waits for that, then deletes it and the folder if empty.
    GetTempFileName $R0
    Delete $R0
    CopyFiles /SILENT "$EXEPATH" "$R0.exe"
    ; Started, and this run ended, outside the folder: a process's folder cannot be removed.
    SetOutPath $TEMP
    Exec '"$R0.exe" /S /RemoveUninstaller _?=$INSTDIR'
  ${Else}
    Delete "$INSTDIR\${UNINSTALLER}"
  ${EndIf}
  ; Only when empty: files of the user's own stay, and so does the folder.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

Function un.onUninstSuccess
  Call un.ReportSuccess
FunctionEnd
