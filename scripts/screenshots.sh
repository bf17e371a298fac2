#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/: the three windows under Xvfb, driven
# with the mouse as a teacher would, the same windows on a dark desktop
# (*-dark.png, grabbed offscreen), and the page they generate, checked in
# headless Chromium, opened on an emulated phone and printed on A4 before any
# check (its first sheet, through pdftoppm). The teacher's manual gets
# its own copies of the windows and page in docs/manual/pictures/, with the
# dialogs and warnings it explains, the results page's table and the sheets
# of a variant, so the manual's folder travels whole to the installed program.
#
#   scripts/screenshots.sh [BUILD_FOLDER]     (default: build)
#
# Needs the program built, the browser tests' npm packages (scripts/install-deps.sh
# installs both), and Xvfb, xdotool, ImageMagick, Chromium and poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
program=$repo/${1:-build}/vopronik
dark_shots=$repo/${1:-build}/tests/ui/dark_screenshots
out=$repo/docs/screenshots
manual=$repo/docs/manual/pictures
[[ -x $program ]] || { echo "no program at $program: build it first (scripts/build.sh)" >&2; exit 1; }
[[ -x $dark_shots ]] || { echo "no $dark_shots: build the tests too" >&2; exit 1; }
for tool in Xvfb xdotool import chromium node pdftoppm; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[[ -d tests/browser/node_modules/puppeteer-core ]] ||
    { echo "missing the browser tests' npm packages: run scripts/install-deps.sh" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$scratch" "$teacher"
}
trap cleanup EXIT

# The program works in the folder it starts in: a copy of the examples, so the
# page it generates stays out of the repository. The folder list shows its path.
teacher=/tmp/Учитель
[[ ! -e $teacher ]] || { echo "$teacher is in the way: remove it first" >&2; exit 1; }
work=$teacher/Тесты
mkdir -p "$work"
cp examples/*.txt "$work"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [[ -s $scratch/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")
# A light grey desktop behind the windows, as in a screenshot of a real session.
xsetroot -solid '#c0c0c0' 2>/dev/null || true

# Waits for a visible window with exactly this title and prints its id.
window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
        { echo "no window \"$1\" appeared" >&2; exit 1; }
    echo "$id"
}
# Clicks at a point of a window's client area, as the control tables give them.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.5
}
# Grabs a window into docs/screenshots/, or into the manual's pictures with a third argument.
shoot() {
    local folder=${3:-$out}
    sleep 0.5
    import -window "$1" "$folder/$2"
    echo "wrote ${folder#"$repo"/}/$2"
}
# Answers the dialog or message box with this title by a key, after its picture if named.
answer() {
    local id
    id=$(window "$1")
    [[ -z ${3:-} ]] || shoot "$id" "$3" "$manual"
    xdotool key "$2"
    sleep 0.5
}

mkdir -p "$out" "$manual"
# The same three windows on a dark desktop, grabbed offscreen before a page is
# generated into the folder: they keep their own light form.
(cd "$work" && QT_QPA_PLATFORM=offscreen "$dark_shots" "$out" 2>/dev/null) |
    sed 's|^wrote .*/|wrote docs/screenshots/|'

(cd "$work" && exec env QT_QPA_PLATFORM=xcb "$program" >"$scratch/program.log" 2>&1) &
program_pid=$!

selection=$(window '  Выбор')
# The first blank in the file list (File1 at 16, 128), then the full test's text in the preview.
click "$selection" 60 136
shoot "$selection" selection-window.png

# "Проверить - Ввести" (Command2 at 144, 64, 177 x 33) takes the blank into the editing window.
click "$selection" 232 80
editing=$(window '  Правка-Ввод')
shoot "$editing" editing-window.png

# "Сгенерировать" (Command3 at 328, 56, 145 x 33): accept the proposed count with Enter,
# then answer "Просматривать будем?" with Esc, which is "Нет".
click "$editing" 400 72
answer 'Проверь количество вопросов теста' Return count-dialog.png
answer 'Генерация выполнена' Escape view-question.png

# "Подсказка" (Command2 at 488, 112, 81 x 33): the rules of a blank in a message box,
# which carries the program's name as its caption.
click "$editing" 528 128
answer 'Вопроник' Return hint.png

# "Сгенерировать" once more: the page is there now, so the name is asked for;
# Enter keeps it and the page is written anew.
click "$editing" 400 72
answer 'Проверь количество вопросов теста' Return
answer 'Введите имя файла теста' Return rename-dialog.png
answer 'Генерация выполнена' Escape

# "Выбор" back; the short example (third in File1) has 12 lines, so "Проверить - Ввести"
# warns about the line count over the editing window.
click "$editing" 68 72
selection=$(window '  Выбор')
click "$selection" 60 166
click "$selection" 232 80
answer 'Вопроник' Return line-warning.png
editing=$(window '  Правка-Ввод')

# "Выбор" (Command1 at 16, 56, 105 x 33) back, then the picture button (Command5 at 536, 8).
click "$editing" 68 72
selection=$(window '  Выбор')
click "$selection" 556 28
about=$(window 'О программе')
shoot "$about" about-window.png

# The page itself, not the files written beside it under its name, such as
# "<name> (варианты).htm".
page=$(find "$work" -maxdepth 1 -name '*.htm' ! -name '* (*).htm')
blank=$work/$(basename "$page" .htm).txt
node --input-type=module - "$page" "$blank" "$out/checked-page.png" "$out/page-phone.png" "$scratch/printed.pdf" \
    "$out/result-phone.png" <<'EOF'
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(`${process.cwd()}/tests/browser/package.json`);
const puppeteer = require('puppeteer-core');
const [page_file, blank_file, picture, phone_picture, printed, result_picture] = process.argv.slice(2);
// The second line of every block is the right answer.
const lines = new TextDecoder('windows-1251').decode(readFileSync(blank_file)).split('\r\n');
const right = lines.filter((_, n) => n % 4 === 1);

// Chromium refuses to start as root inside its sandbox.
const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    page.on('dialog', dialog => dialog.accept());
    await page.goto(pathToFileURL(page_file).href, { waitUntil: 'load' });
    // A student who knows most answers: the right one for all questions but the
    // last three, a wrong one for two of these, and the last left unanswered.
    await page.evaluate(right => {
        const count = right.length;
        right.forEach((answer, q) => {
            if (q === count - 1)
                return;
            const radios = [...document.getElementsByName(`radio${q + 1}`)];
            const isRight = radio => radio.nextSibling.textContent.trim() === answer;
            const choice = q < count - 3 ? radios.find(isRight) : radios.find(r => !isRight(r));
            choice.click();
        });
    }, right);
    await page.click('#anyCheck');
    await page.waitForFunction(() => document.all.rez.value.length > 0);
    await page.screenshot({ path: picture, fullPage: true });
    console.log(`wrote docs/screenshots/${picture.split('/').pop()}`);

    // The first screen a student sees on a phone 360 CSS px wide, two device
    // pixels to one, with the right answer of the first question tapped.
    const phone = await browser.newPage();
    await phone.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await phone.goto(pathToFileURL(page_file).href, { waitUntil: 'load' });
    const label = await phone.evaluateHandle(answer => [...document.getElementsByName('radio1')]
        .find(radio => radio.nextSibling.textContent.trim() === answer).closest('label'), right[0]);
    await label.tap();
    await phone.evaluate(() => window.scrollTo(0, 0));
    await phone.screenshot({ path: phone_picture });
    console.log(`wrote docs/screenshots/${phone_picture.split('/').pop()}`);

    // The block for sending the result on that phone, after the check, with
    // the student's name and class typed in.
    phone.on('dialog', dialog => dialog.accept());
    await phone.click('#anyCheck');
    await phone.waitForSelector('#resultBlock:not([hidden])');
    await phone.type('#resultName', 'Иванова Мария');
    await phone.type('#resultClass', '7 «Б»');
    await phone.evaluate(() => document.getElementById('resultCaption').scrollIntoView());
    await phone.screenshot({ path: result_picture });
    console.log(`wrote docs/screenshots/${result_picture.split('/').pop()}`);

    // The test on paper, as the teacher prints the page before anyone checks it.
    const paper = await browser.newPage();
    await paper.goto(pathToFileURL(page_file).href, { waitUntil: 'load' });
    await paper.pdf({ path: printed, format: 'A4' });
} finally {
    await browser.close();
}
EOF
# Its first sheet at 96 dots to the inch, one pixel to a CSS pixel.
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$scratch/printed.pdf" "$out/printed-page"
echo "wrote docs/screenshots/printed-page.png"

# The manual's copies of the windows, the checked page and the printed one.
for picture in selection-window.png editing-window.png about-window.png checked-page.png printed-page.png \
               result-phone.png; do
    cp "$out/$picture" "$manual/$picture"
    echo "wrote docs/manual/pictures/$picture"
done

# The results page's table, its item analysis and the paper sheets typed in, for the manual only;
# the sheets are the geography example's variants, as a generation writes them.
QT_QPA_PLATFORM=offscreen "$repo/${1:-build}/tests/tools/write_test_pages" "$scratch/pages" examples >/dev/null
node scripts/screenshots-results.mjs "$manual/results-table.png" "$manual/results-analysis.png" \
    "$manual/results-paper.png" "$scratch/pages"

# The page of a blank with pictures, for the manual's «Картинки в вопросах».
"$repo/scripts/screenshots-pictures.sh" "${1:-build}"

# A variant's two sheets, for the manual's «Варианты на бумаге».
"$repo/scripts/screenshots-variants.sh" "${1:-build}"
