; The Windows installer, tibbo-setup-x64.exe: tibbo.exe with its animations/ and sounds/,
; LICENSE and README.txt, a Start-menu shortcut and an entry in Add/Remove Programs, with an
; uninstaller. For everyone in Program Files by default (Highest: an administrator is asked
; to elevate, anyone else installs for themselves), or for the current user alone in their
; own programs folder (the page's choice, or /CurrentUser on the command line). /S installs
; and uninstalls silently.
;
; scripts/windows/build-installer.sh builds it; it defines
;   STAGING         the program's folder as scripts/windows/build-zip.sh stages it
;   UNINSTALL_LIST  an include that deletes each file the installer copies from STAGING,
;                   then each of its folders, deepest first
;   ENGINE          the skin engine, SkinH_EL.dll, as the Windows build makes it
;   ICON            tibbo.ico
;   VERSION         the program's version, as major.minor.patch
;   OUTFILE         the installer to write

!ifndef STAGING | UNINSTALL_LIST | ENGINE | ICON | VERSION | OUTFILE
  !error "STAGING, UNINSTALL_LIST, ENGINE, ICON, VERSION, OUTFILE: see scripts/windows/build-installer.sh"
!endif

Unicode true
; The 64-bit stub: a 64-bit-only Windows (or Wine) has no room for a 32-bit installer.
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Tibbo"
!define PUBLISHER "Tibbo"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "the Tibbo project"
VIAddVersionKey /LANG=1033 "LegalCopyright" "(C) 2026 the Tibbo project"

; Who installs, and where. A later install finds the earlier one's mode and folder in its
; Add/Remove Programs entry.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGING}/LICENSE"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tibbo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${NAME}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ; The 64-bit registry, before MultiUser reads the earlier install's entry.
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section "${NAME}" Program
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGING}/tibbo.exe"
  File "${STAGING}/LICENSE"
  File "${STAGING}/README.txt"
  File /r "${STAGING}/animations"
  File /r "${STAGING}/sounds"
  ; The skin engine, hidden, as the program would write it on its first start: a user who
  ; may not write to Program Files could not start the program otherwise.
  File "${ENGINE}"
  SetFileAttributes "$INSTDIR\SkinH_EL.dll" HIDDEN
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The shortcut starts the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tibbo.exe" "" "$INSTDIR\tibbo.exe" 0

  ; HKLM for everyone, HKCU for the current user (SetShellVarContext, set by MultiUser).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tibbo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder holds now, in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ; Installed for the current user alone: this folder is the one their entry names.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\tibbo.exe"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\README.txt"
  !include "${UNINSTALL_LIST}"
  ; The skin engine, installed hidden (or written by the program when it was missing).
  SetFileAttributes "$INSTDIR\SkinH_EL.dll" NORMAL
  Delete "$INSTDIR\SkinH_EL.dll"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: files of the user's own stay, and so does the folder.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
