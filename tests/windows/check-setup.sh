#!/usr/bin/env bash
# Installs the setup program silently into a scratch Wine prefix and checks what
# a teacher gets: the program folder, the tests folder in Documents with the
# examples (a teacher's own files left as they are), the shortcuts and their
# working folder, the uninstall entry; starts the installed program under Xvfb
# until its window "  Выбор" shows; makes a page with it as a teacher does and
# sees Explorer started with the page's native path and the SCORM package beside
# the page; opens the manual from its Start-menu shortcut and finds the results
# page's beside it; runs the uninstall entry's commands with the program open and
# closed and checks their exit codes and what they leave. Also measures the wizard's components list at 96 and 144 dpi with
# COMPONENTS_FIT.exe, leaving screenshots of it in SCREENSHOTS, and checks the portable
# zip, the manual and the results page in it too.
#   check-setup.sh SETUP.exe PORTABLE.zip COMPONENTS_FIT.exe SCREENSHOTS
set -euo pipefail
setup=$(realpath "$1")
portable=$(realpath "$2")
components_fit=$(realpath "$3")
screenshots=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

scratch=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
# Wine links Documents to the home folder's own where there is one.
export HOME=$scratch/home WINEPREFIX=$scratch/prefix
mkdir -p "$HOME"
# A Russian Windows, as in a Russian school (its ANSI code page is 1251, which
# shortcuts store their target in): Wine takes it from the Unix locale, made
# here for this run alone.
mkdir -p "$scratch/locale"
localedef -i ru_RU -f UTF-8 "$scratch/locale/ru_RU.UTF-8"
export LOCPATH=$scratch/locale LANG=ru_RU.UTF-8
unset LC_ALL
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$root/scripts/windows/wine-prefix.sh" "$WINEPREFIX"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
expect_file() { [[ -f $1 ]] || fail "missing $1"; }
windows_var() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }

profile=$(unix_path "$(windows_var USERPROFILE)")
appdata=$(unix_path "$(windows_var APPDATA)")
local_appdata=$(unix_path "$(windows_var LOCALAPPDATA)")
temp_folder=$(unix_path "$(windows_var TEMP)")
program=$local_appdata/Programs/Вопроник
tests_folder=$profile/Documents/Вопроник
start_menu=$appdata/Microsoft/Windows/Start\ Menu/Programs
desktop=$profile/Desktop

# A teacher's tests folder from before: an own blank, and an example changed.
mkdir -p "$tests_folder"
printf 'Мой вопрос\r\n' >"$tests_folder/Мой тест.txt"
printf 'изменено\r\n' >"$tests_folder/Таблица умножения.txt"

echo "Showing the licence page"
wineserver --wait
xvfb-run -a -s "-screen 0 1024x768x24" "$here/license-page.sh" "$setup" \
    "$root/dist/windows/license-summary.txt" "$root/LICENSE" || fail "the licence page is wrong"
wineserver --wait

# Every component's name whole in its list, at 96 and 144 dpi: no horizontal
# scroll bar, each text inside the list's width, as the wizard lays them out.
mkdir -p "$screenshots"
components=()
while IFS= read -r name; do
    components+=("${name//\$\{PRODUCT\}/Вопроник}")
done < <(sed -n 's/^Section "\([^"-][^"]*\)".*/\1/p' "$root/dist/windows/setup.nsi.in" |
    grep -vx Uninstall)
((${#components[@]} > 1)) || fail "no components read from the setup script"
for dpi in 96 144; do
    echo "Measuring the components page at $dpi dpi"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver --wait
    measured=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$here/components-page.sh" "$setup" \
        "$components_fit" "$screenshots/components-$dpi.png") ||
        fail "a component's name does not fit its list at $dpi dpi: $measured"
    echo "$measured"
    for name in "${components[@]}"; do
        grep -q "^«$name» .* fits$" <<<"$measured" || fail "«$name» not measured at $dpi dpi: $measured"
    done
    wineserver --wait
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver --wait

echo "Installing silently"
wine "$setup" /S
wineserver --wait

for file in vopronik.exe qtbase_ru.qm uninstall.exe uninstaller.exe licenses/LICENSE \
    licenses/licenses.txt licenses/qt/LGPL-3.0-only.txt licenses/qt/GPL-3.0-only.txt \
    licenses/libzip/LICENSE licenses/zlib/copyright; do
    expect_file "$program/$file"
done
python3 "$root/tests/manual/check_manual.py" links "$program/manual" ||
    fail "the installed manual has broken links or pictures"
for file in results.html results.js resultparser.js pagefile.js pagelist.js students.js scoring.js marks.js \
            analysis.js tableexport.js results.css variants.js variantsreader.js paperlines.js paperanswers.js \
            paperresults.js; do
    expect_file "$program/results/$file"
done
# The page as the build made it: its scripts inline, under its policy.
grep -q '<meta http-equiv="Content-Security-Policy" content="script-src '"'sha256-" "$program/results/results.html" &&
    ! grep -q '<script src=' "$program/results/results.html" || fail "the installed results page is not the one the build made"
# The licence summary names the Qt source beside the setup program: its version, each patch.
qt_source=$(dirname "$setup")/qt-source
for dsc in "$qt_source"/qt6-base_*.dsc; do
    version=${dsc##*/qt6-base_}
    grep -qF "qt6-base ${version%.dsc} " "$program/licenses/licenses.txt" ||
        fail "licenses.txt does not name qt6-base ${version%.dsc}"
done
for patch in "$qt_source"/*.diff "$qt_source"/*.patch; do
    [[ ! -e $patch ]] || grep -qF "${patch##*/}" "$program/licenses/licenses.txt" ||
        fail "licenses.txt does not name ${patch##*/}"
done
# libzip's source is the Debian package the Linux build links.
libzip_source=$(dpkg-query -W -f='${source:Version}' libzip-dev)
grep -qF "libzip $libzip_source " "$program/licenses/licenses.txt" ||
    fail "licenses.txt does not name libzip $libzip_source"
for example in "$root"/examples/*.txt; do
    name=$(basename "$example")
    expect_file "$program/examples/$name"
    expect_file "$tests_folder/$name"
done
cmp -s "$root/examples/География России.txt" "$tests_folder/География России.txt" ||
    fail "example not copied as it is"
[[ $(cat "$tests_folder/Таблица умножения.txt") == $'изменено\r' ]] ||
    fail "setup overwrote a file in the tests folder"
expect_file "$tests_folder/Мой тест.txt"

for link in "$start_menu/Вопроник.lnk" "$desktop/Вопроник.lnk"; do
    expect_file "$link"
    mapfile -t shortcut < <(python3 "$here/shortcut.py" "$link")
    [[ $(unix_path "${shortcut[0]}") == "$program/vopronik.exe" ]] ||
        fail "$link starts ${shortcut[0]}"
    [[ $(unix_path "${shortcut[1]}") == "$tests_folder" ]] ||
        fail "$link starts in ${shortcut[1]}"
done

# The manual's shortcut beside the program's, opened as a teacher opens it from the Start
# menu. Wine hands a web page to the Unix browser named in its registry: here a script
# that writes down what it was given. Windows with a browser maps .html to htmlfile,
# which this prefix without Wine's HTML engine lacks.
manual_link=$start_menu/Руководство\ Вопроника.lnk
expect_file "$manual_link"
mapfile -t shortcut < <(python3 "$here/shortcut.py" "$manual_link")
[[ $(unix_path "${shortcut[0]}") == "$program/manual/index.html" ]] ||
    fail "the manual's shortcut opens ${shortcut[0]}"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$scratch/browsed.txt" >"$scratch/browser.sh"
chmod +x "$scratch/browser.sh"
wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$scratch/browser.sh" /f >/dev/null 2>&1
wine start /unix "$manual_link" >/dev/null 2>&1 || fail "the manual's shortcut does not open"
wineserver --wait
[[ -s $scratch/browsed.txt ]] || fail "no browser was started for the manual's shortcut"
browsed=$(python3 -c 'import sys, urllib.parse, os
url = urllib.parse.urlsplit(open(sys.argv[1]).readline().strip())
print(os.path.realpath(urllib.parse.unquote(url.path)) if url.scheme == "file" else url.geturl())' \
    "$scratch/browsed.txt")
[[ $browsed == "$(realpath "$program/manual/index.html")" ]] ||
    fail "the manual's shortcut opened $browsed in the browser"
# The results page's shortcut beside it.
results_link=$start_menu/Результаты\ Вопроника.lnk
expect_file "$results_link"
mapfile -t shortcut < <(python3 "$here/shortcut.py" "$results_link")
[[ $(unix_path "${shortcut[0]}") == "$program/results/results.html" ]] ||
    fail "the results page's shortcut opens ${shortcut[0]}"

key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vopronik'
uninstall_entry() {
    local exported=$scratch/entry.reg
    rm -f "$exported"
    wine regedit /E "$(winepath -w "$exported")" "$key" >/dev/null 2>&1 || true
    [[ -f $exported ]] && iconv -f UTF-16LE -t UTF-8 "$exported" | tr -d '\r'
}
entry=$(uninstall_entry) || fail "no uninstall entry"
native_program=$(winepath -w "$program/uninstall.exe" | sed 's/\\/\\\\/g')
for value in '"DisplayName"="Вопроник"' '"DisplayVersion"="1.0.0"' \
    '"Publisher"="Разработчики Вопроника"' '"NoModify"=dword:00000001' \
    "\"UninstallString\"=\"\\\"$native_program\\\"\"" \
    "\"QuietUninstallString\"=\"\\\"$native_program\\\" /S\"" \
    '"DisplayIcon"=' '"EstimatedSize"=dword:'; do
    grep -qF -- "$value" <<<"$entry" || fail "uninstall entry lacks $value: $entry"
done

# The company name in the files' properties, as in the uninstall entry.
for file in "$setup" "$program/vopronik.exe" "$program/uninstall.exe"; do
    company=$(python3 "$here/version-info.py" "$file" CompanyName) || fail "$file: no version information"
    [[ $company == "Разработчики Вопроника" ]] || fail "$file names $company as its company"
done

echo "Running setup while the program runs"
wineserver --wait
xvfb-run -a -s "-screen 0 1024x768x24" "$here/while-running.sh" "$setup" "$program" ||
    fail "setup did not wait for the program"

echo "Starting the installed program under Xvfb"
# Programs join the desktop of a running Wine session, which has no display.
wineserver --wait
(cd "$tests_folder" && xvfb-run -a -s "-screen 0 1024x768x24" \
    "$here/window-shows.sh" "$program/vopronik.exe" "  Выбор") ||
    fail "the window \"  Выбор\" did not show"

echo "Making a page with the installed program and viewing it"
wineserver --wait
trace=$scratch/process-trace.txt
started=$(cd "$tests_folder" && xvfb-run -a -s "-screen 0 1024x768x24" \
    "$here/generate-and-view.sh" "$program/vopronik.exe" "$trace") || fail "no page was viewed"
# The questions written beside the page end in .txt too, but are no blank.
first_blank=$(cd "$tests_folder" && printf '%s\n' *.txt | grep -v '\.gift\.txt$' |
    LC_ALL=C.UTF-8 sort | head -n 1)
page=$tests_folder/${first_blank%.txt}.htm
expect_file "$page"
python3 "$root/tests/core/check_scorm_packages.py" "$page" "${page%.htm}.scorm.zip" \
    "${first_blank%.txt}" || fail "the program's SCORM package does not read back as it should"
python3 "$root/tests/core/check_gift_files.py" "${page%.htm}.gift.txt" \
    "$tests_folder/$first_blank" "${first_blank%.txt}" ||
    fail "the program's GIFT file does not read back as it should"
# Wine's trace writes the command line as a C string: quotes and backslashes
# escaped, a non-ASCII character as a backslash and four hex digits.
expected=$(python3 - "$(winepath -w "$page")" <<'PY'
import sys
escaped = {"\\": "\\\\", '"': '\\"'}
line = '"' + sys.argv[1] + '"'
print("".join(escaped.get(c, c) if ord(c) < 128 else "\\%04x" % ord(c) for c in line))
PY
)
grep -qiF -- 'cmdline L"C:\\windows\\explorer.exe ' <<<"$started" ||
    fail "the viewer start was not Explorer from the Windows folder: $started"
grep -qF -- "$expected" <<<"$started" || fail "Explorer was not given $expected: $started"

echo "Uninstalling, with the program open and closed"
wineserver --wait
xvfb-run -a -s "-screen 0 1024x768x24" "$here/uninstall-cases.sh" "$setup" "$program" \
    "$tests_folder" "$temp_folder" "$start_menu/Вопроник.lnk" "$desktop/Вопроник.lnk" \
    "$manual_link" "$results_link" || fail "an uninstall command did not end as it should"
expect_file "$tests_folder/Мой тест.txt"
expect_file "$tests_folder/География России.txt"

echo "Checking the portable zip"
python3 - "$portable" <<'PY'
import sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
wanted = {"Вопроник/vopronik.exe", "Вопроник/qtbase_ru.qm", "Вопроник/licenses/LICENSE",
          "Вопроник/licenses/qt/LGPL-3.0-only.txt", "Вопроник/examples/География России.txt",
          "Вопроник/manual/index.html", "Вопроник/results/results.html", "Вопроник/results/results.js",
          "Вопроник/results/resultparser.js", "Вопроник/results/scoring.js",
          "Вопроник/results/tableexport.js", "Вопроник/results/results.css",
          "Вопроник/results/pagefile.js", "Вопроник/results/pagelist.js", "Вопроник/results/students.js",
          "Вопроник/results/marks.js", "Вопроник/results/analysis.js",
          "Вопроник/results/variants.js", "Вопроник/results/variantsreader.js",
          "Вопроник/results/paperlines.js", "Вопроник/results/paperanswers.js",
          "Вопроник/results/paperresults.js"}
missing = wanted - names
if missing:
    sys.exit(f"FAIL: the zip lacks {sorted(missing)}")
PY
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$portable" "$scratch/unzipped"
python3 "$root/tests/manual/check_manual.py" links "$scratch/unzipped/Вопроник/manual" ||
    fail "the zip's manual has broken links or pictures"
echo "setup program checked"
