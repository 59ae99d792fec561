; The installer of the Windows release, made by cmake/WindowsRelease.cmake:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=<folder> -DFILES=<lists.nsh> -DICON=<ico>
;            -DOUT_FILE=<exe> [-DSIGN=<command>] [-DABOUT_URL=<address>] soruveka.nsi
; STAGE is the folder `cmake --install` filled; FILES holds the macros
; SORUVEKA_INSTALL_FILES, SORUVEKA_UNINSTALL_FILES and SORUVEKA_FILES_BEFORE_LIST and the
; defines ESTIMATED_KB and FILE_LIST_SOURCE, written by cmake/NsisFileLists.cmake. SIGN, when
; given, is a command that signs the file named after it in place (packaging/windows/sign.sh):
; it signs the installer and the uninstaller as makensis writes them. ABOUT_URL, when given,
; is the program's web page for the installed apps' list; without one none is named.
;
; What it does: installs the program for the current user (under
; %LOCALAPPDATA%\Programs\soruveka, no administrator needed) or for all users (under Program
; Files), as chosen on its first page or by /CURRENTUSER or /ALLUSERS (with /S, silently);
; adds the Start-menu entry "ぽるかな", registers its uninstaller under the installed apps
; (HKCU or HKLM) and leaves `installed.marker` beside the executable. That marker is how the
; program knows it is an installed copy: such a copy keeps its profile in
; %APPDATA%\soruveka, never in its own folder. The installer and the uninstaller refuse to
; go on while the program runs. An upgrade first removes every file the copy already there
; was installed with (as its file list names them), so that the folder then holds exactly
; this release's files. The uninstaller removes exactly the files it installed and the
; entries it made; it never touches %APPDATA%\soruveka, so the user's profile and history
; stay, and a folder with anything else left in it stays too.
;
; Exit status (NSIS's own for the first two): 0 done; 1 cancelled by the user; 2 refused (the program runs, or a file
; could not be removed); 3010 done, and the files still in use go at the next restart.

Unicode true
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS Win10
SetCompressor /SOLID lzma
; A file that cannot be written stops the installation: skipping it would mix releases.
AllowSkipFiles off

!define APP_NAME "ぽるかな"
!define APP_FOLDER "soruveka"
!define APP_EXE "soruveka.exe"
!define MARKER "installed.marker"
!define UNINSTALLER "uninstall.exe"
; The list of the program's files this copy was installed with, one path a line relative
; to the install folder, folders last, deepest first, each ending in a backslash.
!define FILE_LIST "installed-files.txt"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\soruveka"
!define PUBLISHER "Soruveka developers"
; The running program holds a mutex of this name, followed by the user's SID
; (base/SingleInstance_win.cpp keeps the program's side of it). The build passes the name
; from the one place the program takes it too, where it has one (cmake/AppId.cmake);
; this is the same name. Releases before that held the one name below, for every user of
; a logon session.
!ifndef RUNNING_MUTEX_PREFIX
  !define RUNNING_MUTEX_PREFIX "Local\soruveka-"
!endif
!define RUNNING_MUTEX_BEFORE "Local\soruveka.single-instance"
!define SYNCHRONIZE 0x00100000
!define TOKEN_QUERY 0x0008
!define TOKEN_USER_CLASS 1
!define ERROR_ACCESS_DENIED 5
!define STATUS_REFUSED 2
!define STATUS_RESTART_NEEDED 3010

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP_FOLDER}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "${FILES}"

Name "${APP_NAME}"
OutFile "${OUT_FILE}"
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1041 "FileDescription" "${APP_NAME} セットアップ"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "© 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"

!ifdef SIGN
  !finalize '${SIGN} "%1"' = 0
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "start the program now" box: an installer for all users runs elevated, and a program
; it started would run as the administrator, with the administrator's %APPDATA%.
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Offers the restart when a file in use could only be marked for removal at the next one.
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "Japanese"

!define TEXT_RUNNING "${APP_NAME}が実行中です。$\r$\n$\r$\n${APP_NAME}を終了してから「再試行」を押してください。やめるときは「キャンセル」を押してください。"
!define TEXT_IN_USE "次のファイルが使用中のため、置き換えられません。$\r$\n$\r$\n"
!define TEXT_IN_USE_END "$\r$\n$\r$\nそのファイルを使っているプログラムを終了してから、もう一度インストールしてください。"
!define TEXT_LEFT_BEHIND "一部のファイルを削除できませんでした。$\r$\n$\r$\n${APP_NAME}はインストールされたままです。そのファイルを使っているプログラムを終了してから、もう一度アンインストールしてください。"

Var failedFile  ; the first file that could not be removed, or ""

; ---------------------------------------------------------------------------------------
; The running program.

; Pushes 1 when a copy of the program runs for this user (or, from a release before the
; per-user mutex, in this logon session), else 0. A mutex that exists but this user may
; not open (access denied) is held by a running program all the same.
!macro MUTEX_HELD NAME
  System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${NAME}") p .r0 ?e'
  Pop $1
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $2 1
  ${ElseIf} $1 = ${ERROR_ACCESS_DENIED}
    StrCpy $2 1
  ${EndIf}
!macroend

!macro RUNNING_CHECK PREFIX
  ; $3 := the current user's SID in its text form (S-1-5-21-...), or "" when unknown.
  Function ${PREFIX}currentUserSid
    Push $0
    Push $1
    Push $2
    Push $4
    StrCpy $3 ""
    System::Call 'advapi32::OpenProcessToken(p -1, i ${TOKEN_QUERY}, *p .r1) i .r0'
    ${If} $0 <> 0
      System::Call 'advapi32::GetTokenInformation(p r1, i ${TOKEN_USER_CLASS}, p 0, i 0, *i .r2)'
      ${If} $2 > 0
        System::Alloc $2
        Pop $4
        System::Call 'advapi32::GetTokenInformation(p r1, i ${TOKEN_USER_CLASS}, p r4, i r2, *i .r2) i .r0'
        ${If} $0 <> 0
          ; TOKEN_USER begins with the SID's address.
          System::Call '*$4(p .r2)'
          System::Call 'advapi32::ConvertSidToStringSidW(p r2, *p .r0) i .r2'
          ${If} $2 <> 0
            System::Call 'kernel32::lstrcpynW(w .r3, p r0, i ${NSIS_MAX_STRLEN})'
            System::Call 'kernel32::LocalFree(p r0)'
          ${EndIf}
        ${EndIf}
        System::Free $4
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
    Pop $4
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd

  Function ${PREFIX}programRunning
    Push $0
    Push $1
    Push $3
    StrCpy $2 0
    Call ${PREFIX}currentUserSid
    ${If} $3 != ""
      !insertmacro MUTEX_HELD "${RUNNING_MUTEX_PREFIX}$3"
    ${EndIf}
    !insertmacro MUTEX_HELD "${RUNNING_MUTEX_BEFORE}"
    Pop $3
    Pop $1
    Pop $0
  FunctionEnd

  ; Returns once the program no longer runs; ends the installer (status 2) when the user
  ; cancels, or at once when silent.
  Function ${PREFIX}refuseWhileRunning
    Push $2
    ${Do}
      Call ${PREFIX}programRunning
      ${If} $2 = 0
        ${Break}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TEXT_RUNNING}" /SD IDCANCEL IDRETRY retry
        SetErrorLevel ${STATUS_REFUSED}
        Quit
      retry:
    ${Loop}
    Pop $2
  FunctionEnd
!macroend
!insertmacro RUNNING_CHECK ""
!insertmacro RUNNING_CHECK "un."

; ---------------------------------------------------------------------------------------
; Checked removal.

; Removes $INSTDIR\PATH; where it stays, $failedFile names it (the first one).
!macro REMOVE_NOW PATH
  ClearErrors
  Delete "$INSTDIR\${PATH}"
  ${If} ${Errors}
  ${AndIf} $failedFile == ""
    StrCpy $failedFile "$INSTDIR\${PATH}"
  ${EndIf}
!macroend

; The uninstaller's: a file in use is marked for removal at the next restart where the
; system allows that (for all users, by an administrator); only where not even that
; works does it stay, named in $failedFile.
!macro SORUVEKA_REMOVE_FILE PATH
  ClearErrors
  Delete /REBOOTOK "$INSTDIR\${PATH}"
  ${If} ${Errors}
  ${AndIf} $failedFile == ""
    StrCpy $failedFile "$INSTDIR\${PATH}"
  ${EndIf}
!macroend
; A folder goes only when empty; when a file in it waits for the restart, it goes after it.
!macro SORUVEKA_REMOVE_FOLDER PATH
  ${If} ${RebootFlag}
    RMDir /REBOOTOK "$INSTDIR\${PATH}"
  ${Else}
    RMDir "$INSTDIR\${PATH}"
  ${EndIf}
!macroend

; The installer's, for a copy before the file list: every file that release shipped.
!macro SORUVEKA_REMOVE_EARLIER_FILE PATH
  ${If} ${FileExists} "$INSTDIR\${PATH}"
    !insertmacro REMOVE_NOW "${PATH}"
  ${EndIf}
!macroend
!macro SORUVEKA_REMOVE_EARLIER_FOLDER PATH
  RMDir "$INSTDIR\${PATH}"
!macroend

; Removes what the copy in $INSTDIR was installed with: the files its list names, or,
; for a release before the list (its marker but no list), the files that release shipped.
; A line that leaves the install folder (an absolute path, "..") is not followed.
Function removeEarlierRelease
  StrCpy $failedFile ""
  ${If} ${FileExists} "$INSTDIR\${FILE_LIST}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${FILE_LIST}" r
    ${IfNot} ${Errors}
      ${Do}
        ClearErrors
        FileRead $0 $1
        ${If} ${Errors}
          ${Break}
        ${EndIf}
        ; The line without its CR LF.
        ${Do}
          StrCpy $2 $1 1 -1
          ${If} $2 == "$\n"
          ${OrIf} $2 == "$\r"
            StrCpy $1 $1 -1
          ${Else}
            ${Break}
          ${EndIf}
        ${Loop}
        StrCpy $2 $1 1
        StrCpy $3 $1 1 1
        ${If} $1 == ""
        ${OrIf} $2 == "\"
        ${OrIf} $2 == "/"
        ${OrIf} $3 == ":"
          ${Continue}
        ${EndIf}
        ${StrStr} $3 $1 ".."
        ${If} $3 != ""
          ${Continue}
        ${EndIf}
        StrCpy $2 $1 1 -1
        ${If} $2 == "\"
          RMDir "$INSTDIR\$1"
        ${ElseIf} ${FileExists} "$INSTDIR\$1"
          !insertmacro REMOVE_NOW "$1"
        ${EndIf}
      ${Loop}
      FileClose $0
    ${EndIf}
  ${ElseIf} ${FileExists} "$INSTDIR\${MARKER}"
    !insertmacro SORUVEKA_FILES_BEFORE_LIST
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------------------
; The installer.

Function .onInit
  ; /D= names the folder; MultiUser.nsh would set its own.
  StrCpy $9 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $9 != ""
    StrCpy $INSTDIR $9
  ${EndIf}
  Call refuseWhileRunning
FunctionEnd

Section "Install"
  ; The program may have been started since the first page.
  Call refuseWhileRunning
  Call removeEarlierRelease
  ${If} $failedFile != ""
    MessageBox MB_OK|MB_ICONSTOP "${TEXT_IN_USE}$failedFile${TEXT_IN_USE_END}" /SD IDOK
    SetErrorLevel ${STATUS_REFUSED}
    Abort
  ${EndIf}
  !insertmacro SORUVEKA_INSTALL_FILES
  SetOutPath "$INSTDIR"
  File "/oname=${FILE_LIST}" "${FILE_LIST_SOURCE}"
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "This copy was installed by its installer; it keeps its profile in %APPDATA%\${APP_FOLDER}.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

  ; SHCTX: HKLM for all users, HKCU for the current user (MultiUser.nsh chose it).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  !ifdef ABOUT_URL
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${ABOUT_URL}"
  !endif
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_KB}
SectionEnd

; ---------------------------------------------------------------------------------------
; The uninstaller.

Function un.onInit
  ; The uninstaller removes the copy it lies in: it is a copy for the current user when
  ; that user's key names this folder, else one for all users.
  StrCpy $9 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $9
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${Else}
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
  StrCpy $INSTDIR $9
  Call un.refuseWhileRunning
FunctionEnd

Section "Uninstall"
  Call un.refuseWhileRunning
  StrCpy $failedFile ""
  !insertmacro SORUVEKA_UNINSTALL_FILES
  ${If} $failedFile != ""
    ; The copy stays whole enough to be removed again: its uninstaller, its list and its
    ; entry in the installed apps.
    MessageBox MB_OK|MB_ICONSTOP "${TEXT_LEFT_BEHIND}$\r$\n$\r$\n$failedFile" /SD IDOK
    SetErrorLevel ${STATUS_REFUSED}
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete /REBOOTOK "$INSTDIR\${MARKER}"
  Delete /REBOOTOK "$INSTDIR\${FILE_LIST}"
  ; The uninstaller runs from a copy of itself elsewhere, so its file is free; run in place
  ; (_?=), it stays for the caller to remove.
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: whatever else is in it stays.
  ${If} ${RebootFlag}
    RMDir /REBOOTOK "$INSTDIR"
  ${Else}
    RMDir "$INSTDIR"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} ${RebootFlag}
    SetErrorLevel ${STATUS_RESTART_NEEDED}
  ${EndIf}
SectionEnd
