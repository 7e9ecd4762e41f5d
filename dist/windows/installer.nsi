; The per-user installer of VeskSaveEditor for Windows, built by
; scripts/windows-package.sh with:
;   makensis -DVERSION=<x.y> -DSTAGE=<staged folder> -DFILES=<files.nsh>
;            -DOUTFILE=<setup.exe> installer.nsi
; FILES lists every staged file as File/Delete lines, so that the uninstaller
; removes exactly what was installed and nothing the player made.
; A 64-bit installer for 64-bit programs (it also runs where no 32-bit
; subsystem is present).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define APP "VeskSaveEditor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define PROGID "VeskSaveEditor.Save"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
; A second run finds the folder of the first and upgrades it in place.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

!define MUI_ICON "${STAGE}\VeskSaveEditor.ico"
!define MUI_UNICON "${STAGE}\VeskSaveEditor.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\VeskSaveEditor.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

Section "Install"
  SetShellVarContext current
  !define INSTALL_FILES
  !include "${FILES}"
  !undef INSTALL_FILES
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\VeskSaveEditor.exe"

  ; "Open with" for .sav files, without taking the extension from the
  ; programs that own it.
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Сохранение Веска"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\VeskSaveEditor.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\VeskSaveEditor.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.sav\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\Applications\VeskSaveEditor.exe" "FriendlyAppName" "VeskSaveEditor"
  WriteRegStr HKCU "Software\Classes\Applications\VeskSaveEditor.exe\SupportedTypes" ".sav" ""
  WriteRegStr HKCU "Software\Classes\Applications\VeskSaveEditor.exe\shell\open\command" "" '"$INSTDIR\VeskSaveEditor.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The VeskSaveEditor developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\VeskSaveEditor.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only what the installer put there: the player's saves, the backup
  ; history and the settings stay.
  !define UNINSTALL_FILES
  !include "${FILES}"
  !undef UNINSTALL_FILES
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegValue HKCU "Software\Classes\.sav\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.sav\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.sav"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "Software\Classes\Applications\VeskSaveEditor.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
