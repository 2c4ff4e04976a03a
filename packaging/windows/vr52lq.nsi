; The Windows installer of the terminal: the window, vr52lq-cli.exe and what
; they need, a Start menu entry, an uninstaller and its entry in the system's
; list of installed programs. 64-bit and Unicode, pages in Portuguese; /S
; installs (and the uninstaller removes) without asking.
;
; For every user (Program Files, the common Start menu, HKLM; needs an
; administrator) or only for the one installing (their own programs folder,
; %LOCALAPPDATA%\Programs, their Start menu, HKCU; no administrator): an
; administrator chooses on a page, anyone else installs for themselves. A
; silent install takes /ALLUSERS or /CURRENTUSER (any case); without either, an
; administrator installs for every user.
;
; makensis -DVERSION=1.0 -DSTAGE=<installed files> -DFILES=<files.nsh> -DOUTFILE=<setup.exe> vr52lq.nsi
; FILES lists, for the uninstaller, every file and folder of STAGE
; (make_installer.sh writes it), so that it removes what it installed and
; nothing else.

Unicode true
Target amd64-unicode
!ifdef COMPRESSOR
SetCompressor /SOLID ${COMPRESSOR}
!else
SetCompressor /SOLID lzma
!endif

!define PRODUCT "Terminal VR52LQ"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VR52LQ"
; $SMPROGRAMS and SHCTX follow the install mode (SetShellVarContext).
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

; The uninstaller finds its mode by where its entry is: HKLM, else HKCU.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "VR52LQ"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "x64.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1046 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${PRODUCT}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "Equipe VR52LQ"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vr52lq.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Var ChosenFolder

Function .onInit
  SetRegView 64
  ; /D= sets the folder before this runs; choosing the mode sets it anew.
  StrCpy $ChosenFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $ChosenFolder "" +2
    StrCpy $INSTDIR $ChosenFolder
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Terminal VR52LQ"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\vr52lq.exe" "" "$INSTDIR\vr52lq.exe" 0 SW_SHOWNORMAL "" \
      "Testa e configura o leitor de tags VR52LQ"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Equipe VR52LQ"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vr52lq.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Only what the installer put there: a folder the technician chose may hold
; files of their own, and the production record and settings live in the
; user's folders, untouched.
Section "Uninstall"
  !include "${FILES}"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
