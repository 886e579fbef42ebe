; The Windows installer of Tinkerfell. scripts/build-windows (its dist step) builds it:
;   makensis -DVERSION=<version> -DLISTS=<folder> -DOUTFILE=<setup.exe> tinkerfell.nsi
; LISTS holds install.nsh and uninstall.nsh, written from the release's folder: every
; file it installs and removes by name, so that the uninstaller leaves what is not its own.
;
; It installs for every account of the computer into Program Files, where a player's
; programs cannot change the game, with a Start-menu shortcut for all and an entry in
; Add/Remove Programs. The players' own settings and replays live in %APPDATA%\Tinkerfell,
; which neither the installer nor the uninstaller touches. /S installs and uninstalls
; without asking.

Unicode true
; 64-bit Windows only: the game is, and 64-bit Wine runs no 32-bit stub.
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tinkerfell"

Name "Tinkerfell"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tinkerfell"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tinkerfell"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Tinkerfell ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "The Tinkerfell developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Tinkerfell"
    !include "${LISTS}/install.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tinkerfell.lnk" "$INSTDIR\tinkerfell.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tinkerfell"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tinkerfell developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tinkerfell.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !include "${LISTS}/uninstall.nsh"
    Delete "$SMPROGRAMS\Tinkerfell.lnk"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
