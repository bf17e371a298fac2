#!/usr/bin/env bash
# Makes docs/manual/pictures/pictures-page.png: the page of a blank whose
# questions show a drawing and a graph, written as the program writes it (the
# pictures taken into the page) and shown in headless Chromium. The blank is
# the one the manual quotes in «Картинки в вопросах». scripts/screenshots.sh
# runs it; alone:
#
#   scripts/screenshots-pictures.sh [BUILD_FOLDER]     (default: build)
#
# Needs the tests built (write_test_pages), the browser tests' npm packages,
# ImageMagick and Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
writer=$PWD/${1:-build}/tests/tools/write_test_pages
manual=$PWD/docs/manual/pictures
[[ -x $writer ]] || { echo "no $writer: build the tests first (scripts/build.sh)" >&2; exit 1; }
for tool in convert chromium node; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
blank=$scratch/blank
mkdir -p "$blank/рисунки"

cat >"$blank/треугольник.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="260" height="145" viewBox="0 0 260 145">
<polygon points="30,115 235,115 97,35" fill="#e4ecff" stroke="#203080" stroke-width="3"/>
<g font-family="Liberation Sans, Arial, sans-serif" font-size="18" fill="#1a1a1a">
<text x="10" y="137">A</text><text x="238" y="137">B</text><text x="90" y="26">C</text>
<text x="56" y="108" font-size="15">50°</text><text x="180" y="108" font-size="15">30°</text>
</g>
</svg>
SVG
# A parabola on axes, a line through its points (round joins: ImageMagick 6
# draws a stray chord with its default mitred ones).
points=$(awk 'BEGIN { for (i = -22; i <= 22; i++) { x = i / 10; printf "%d,%d ", 150 + 50 * x, 190 - 30 * x * x } }')
convert -size 300x210 xc:white -fill none -stroke '#555555' -strokewidth 1 \
    -draw 'line 10,190 290,190' -draw 'line 150,200 150,8' \
    -stroke '#c00000' -strokewidth 3 -draw "stroke-linejoin round polyline $points" \
    -strip "$blank/рисунки/график.png"

printf '%s\r\n' \
    'Чему равен угол C треугольника ABC?<br><img src="треугольник.svg" alt="Треугольник ABC: угол A равен 50°, угол B равен 30°">' \
    '100°' \
    '80°' \
    '90°' \
    'Какая функция изображена на графике?<br><img src="рисунки/график.png" alt="График функции" width="300" height="210">' \
    'y = x<sup>2</sup>' \
    'y = 2x' \
    'y = x<sup>3</sup>' \
    >"$blank/Картинки в вопросах.txt"

"$writer" "$scratch/pages" "$blank" >/dev/null
page=$scratch/pages/example1.htm
echo "the page with its pictures: $(stat -c %s "$page") bytes"
node --input-type=module - "$page" "$manual/pictures-page.png" <<'JS'
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(`${process.cwd()}/tests/browser/package.json`);
const puppeteer = require('puppeteer-core');
const [pageFile, picture] = process.argv.slice(2);
// Chromium refuses to start as root inside its sandbox.
const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(pathToFileURL(pageFile).href, { waitUntil: 'load' });
    // Down to the second question's answers.
    const bottom = await page.evaluate(() => Math.ceil(document.querySelectorAll('ol > li')[1]
        .querySelector('div[role=radiogroup]').getBoundingClientRect().bottom) + 16);
    await page.screenshot({ path: picture, clip: { x: 0, y: 0, width: 1000, height: bottom } });
    console.log(`wrote docs/manual/pictures/${picture.split('/').pop()} (1000 x ${bottom})`);
} finally {
    await browser.close();
}
JS
