#!/usr/bin/env bash
# Makes a 64-bit Wine prefix for Вопроник's tests: Windows' fonts as Wine ships
# them and Liberation Sans, which draws Arial (the same metrics), no Mono or Gecko
# prompts. With "offscreen" its programs also use Qt's offscreen platform and
# log to stderr.
#   wine-prefix.sh PREFIX [offscreen]
set -euo pipefail
prefix=$1
mode=${2:-}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$prefix"
mkdir -p "$prefix"
wineboot --init >/dev/null 2>&1
wineserver --wait
# Liberation 2: its own folder on Debian 12 (beside the older 1.07 fonts), the
# common one on Debian 13, where fonts-liberation2 is only a transitional name.
for liberation in /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation; do
    [[ -f $liberation/LiberationSans-Regular.ttf ]] && break
done
cp /usr/share/wine/fonts/* "$liberation"/*.ttf "$prefix/drive_c/windows/Fonts/"
registry=$(mktemp --suffix=.reg)
trap 'rm -f "$registry"' EXIT
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"Arial"="Liberation Sans"\r\n\r\n'
    if [[ $mode == offscreen ]]; then
        printf '[HKEY_CURRENT_USER\\Environment]\r\n'
        printf '"QT_QPA_PLATFORM"="offscreen"\r\n'
        printf '"QT_FORCE_STDERR_LOGGING"="1"\r\n'
        # Qt's offscreen platform reads fonts from a folder, not from Windows.
        printf '"QT_QPA_FONTDIR"="C:\\\\windows\\\\Fonts"\r\n\r\n'
    fi
} >"$registry"
wine regedit /S "$(winepath -w "$registry")" >/dev/null 2>&1
wineserver --wait
touch "$prefix/.ready"
