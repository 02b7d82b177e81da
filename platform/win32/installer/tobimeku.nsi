; The Windows installer, tobimeku-setup-x64.exe: a per-user install that needs no
; administrator, in Japanese, with the licence page, a Start menu shortcut, an entry in
; Apps & features and an uninstaller. cmake/windows-release.cmake builds it with
;   makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DRELEASE=<folder> -DICON=<.ico>
;            -DOUTFILE=<setup.exe> tobimeku.nsi
; where RELEASE is the folder scripts/windows-release-folder.sh lays out.
Unicode true
; A 64-bit installer for the 64-bit game: Windows on which the game cannot run refuses it
; at once.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh

!define PRODUCT "トビメク"
!define PUBLISHER "Tobimeku developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tobimeku"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Where a per-user program goes: the user's own, writable without elevation. No folder
; page (/D= still chooses another): the uninstaller removes its files by name and the
; folder only once empty, so even a folder shared with other files loses only the game.
InstallDir "$LOCALAPPDATA\Programs\tobimeku"
; The files are dated when installed, not when the release was packed.
SetDateSave off
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} ${VERSION} (トランプの神経衰弱ゲーム) をインストールします。$\r$\n$\r$\nあなたのユーザーだけにインストールするので、管理者の権限は要りません。ランキングは %APPDATA%\tobimeku に保存され、アンインストールしても残ります。$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME

; The licences are shown, not agreed to: MIT and CC BY 4.0 ask nothing of a player.
!define MUI_PAGE_HEADER_TEXT "ライセンス"
!define MUI_PAGE_HEADER_SUBTEXT "${PRODUCT} と、その中で使っているライブラリのライセンスです。"
!define MUI_LICENSEPAGE_TEXT_TOP "[Page Down] で続きを読めます。"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "プログラムは MIT ライセンス、絵は CC BY 4.0 で配布しています。同じ文書はインストール先の LICENSE.txt、LICENSE-ART.txt、THIRD-PARTY-NOTICES.txt にもあります。"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${RELEASE}/licence-page.txt"

!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_RUN "$INSTDIR\tobimeku.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"
!define MUI_FINISHPAGE_TEXT "${PRODUCT} をインストールしました。スタート メニューの「${PRODUCT}」から遊べます。$\r$\n$\r$\n[完了] を押すとセットアップを閉じます。"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"

; The installer's own Details tab.
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "Copyright (c) 2026 the Tobimeku developers"
VIAddVersionKey /LANG=${LANG_JAPANESE} "OriginalFilename" "tobimeku-setup-x64.exe"

Section
  SetOutPath "$INSTDIR"
  File "${RELEASE}/tobimeku/tobimeku.exe"
  File "${RELEASE}/tobimeku/readme-ja.txt"
  File "${RELEASE}/tobimeku/LICENSE.txt"
  File "${RELEASE}/tobimeku/LICENSE-ART.txt"
  File "${RELEASE}/tobimeku/THIRD-PARTY-NOTICES.txt"
  SetOutPath "$INSTDIR\res"
  File "${RELEASE}/tobimeku/res/*.grk"

  ; The shortcut starts the game in its own folder, with the icon the .exe carries.
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tobimeku.exe" "" "$INSTDIR\tobimeku.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tobimeku.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as Apps & features reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put there, by name, and the folders once empty. The ranking
; is the player's: %APPDATA%\tobimeku is never touched, and a ranking kept in the program
; folder keeps that folder.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\res\*.grk"
  RMDir "$INSTDIR\res"
  Delete "$INSTDIR\tobimeku.exe"
  Delete "$INSTDIR\readme-ja.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LICENSE-ART.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
