// The variants of a test on paper: for each, the order of the questions and,
// for each question, which of the page's answers stands under «А», «Б» and
// «В». They follow from the page's key and a seed that the program writes
// into the variants document at generation, so the same document always
// shows the same variants and the results page, which loads this file by
// <script src>, computes the same. The document's build takes the file into
// the document's script (the marker below), so the rule is written once.
// A classic script; node's require() reads it too.
// @lines VariantsComputation
(function (exports) {
    "use strict";

    // The most the document prints; the variants are always computed up to
    // it, so that «В2» is the same sheet whatever number was printed.
    const MAX_VARIANTS = 8;
    const LETTERS = ["А", "Б", "В"];

    // mulberry32: a small generator with 32 bits of state, which gives the
    // same numbers for a seed in every engine.
    function generator(seed) {
        let state = seed >>> 0;
        return function () {
            state = (state + 0x6D2B79F5) >>> 0;
            let t = state;
            t = Math.imul(t ^ (t >>> 15), t | 1);
            t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
        };
    }

    function below(random, n) {
        return Math.floor(random() * n);
    }

    function shuffle(items, random) {
        for (let i = items.length - 1; i > 0; i--) {
            const j = below(random, i + 1);
            const held = items[i];
            items[i] = items[j];
            items[j] = held;
        }
        return items;
    }

    function range(count) {
        return Array.from({ length: count }, function (_, i) { return i; });
    }

    // How many orders the questions have, counted no further than the variants need.
    function orderCount(count) {
        let orders = 1;
        for (let n = 2; n <= count && orders < MAX_VARIANTS; n++)
            orders *= n;
        return orders;
    }

    // Variant 1 keeps the page's order; each later one takes an order no
    // variant before it has, while there are any left (two questions have
    // two orders, three have six), and then the orders start over.
    function questionOrders(count, random) {
        const orders = [range(count)];
        let taken = [orders[0].join()];
        while (orders.length < MAX_VARIANTS) {
            if (taken.length === orderCount(count))
                taken = [];
            let order;
            do
                order = shuffle(range(count), random);
            while (taken.indexOf(order.join()) !== -1);
            taken.push(order.join());
            orders.push(order);
        }
        return orders;
    }

    // How many questions have each page letter.
    function lettersCounted(letters) {
        const counts = [0, 0, 0];
        for (const letter of letters)
            counts[letter]++;
        return counts;
    }

    // Whether `left` questions, of which `barred[l]` may not take letter l,
    // can fill these counts: no letter may need more than can take it.
    function canFill(counts, barred, left) {
        return counts.every(function (count, letter) { return count >= 0 && count <= left - barred[letter]; });
    }

    // The most even counts of «А», «Б» and «В» that the questions can fill
    // without their page letters: a question at a time to the rarest letter
    // yet that has room, the rarest drawn among equals.
    function movedCounts(pageLetters, random) {
        const n = pageLetters.length;
        const room = lettersCounted(pageLetters).map(function (barred) { return n - barred; });
        const counts = [0, 0, 0];
        for (let q = 0; q < n; q++) {
            const open = shuffle([0, 1, 2], random).filter(function (l) { return counts[l] < room[l]; });
            const rarest = open.reduce(function (a, b) { return counts[b] < counts[a] ? b : a; });
            counts[rarest]++;
        }
        return counts;
    }

    // Variant 2 moves every right answer to another letter than the page's,
    // so that no question has its right letter the same in every variant,
    // and spreads the right letters as evenly as that allows. In a drawn
    // turn each question takes one of its two letters, in a drawn order,
    // that leaves the counts fillable by the questions after it.
    function movedLetters(pageLetters, random) {
        const counts = movedCounts(pageLetters, random);
        const barred = lettersCounted(pageLetters);
        const letters = pageLetters.slice();
        let left = pageLetters.length;
        for (const q of shuffle(range(pageLetters.length), random)) {
            barred[pageLetters[q]]--;
            left--;
            const choices = shuffle([(pageLetters[q] + 1) % 3, (pageLetters[q] + 2) % 3], random);
            letters[q] = choices.find(function (letter) {
                const after = counts.slice();
                after[letter]--;
                return canFill(after, barred, left);
            });
            counts[letters[q]]--;
        }
        return letters;
    }

    // Each letter right for a third of the questions, or one more.
    function evenLetters(count, random) {
        const extra = shuffle([0, 1, 2], random).slice(0, count % 3);
        const letters = [];
        for (let letter = 0; letter < 3; letter++) {
            const times = Math.floor(count / 3) + (extra.indexOf(letter) !== -1 ? 1 : 0);
            for (let n = 0; n < times; n++)
                letters.push(letter);
        }
        return shuffle(letters, random);
    }

    // The page's answer places in the order of the letters: the right one
    // under its letter, the two wrong ones around it in a drawn order.
    function placesFor(rightPlace, letter, random) {
        const places = [1, 2, 3].filter(function (place) { return place !== rightPlace; });
        if (below(random, 2))
            places.reverse();
        places.splice(letter, 0, rightPlace);
        return places;
    }

    function variantOf(number, order, places, key) {
        return {
            number: number,
            questions: order.map(function (q) {
                return { question: q, places: places[q], right: places[q].indexOf(key[q]) };
            }),
        };
    }

    function layoutOf(order, places) {
        return order.join() + "|" + places.map(function (p) { return p.join(""); }).join();
    }

    // Where fewer layouts exist than variants (one question has six), some repeat.
    const TRIES = 20;

    function drawPlaces(key, letters, random) {
        return key.map(function (right, q) { return placesFor(right, letters[q], random); });
    }

    // key: the page's right answer places, 1 to 3, question by question;
    // seed: the document's, 0 to 2^32 - 1. Gives MAX_VARIANTS variants, each
    // { number, questions }: in the variant's order, each question's index
    // on the page, the page's places shown as «А», «Б», «В» ("places") and
    // the index of the right letter ("right").
    function variantsOf(key, seed) {
        const random = generator(seed);
        const pageLetters = key.map(function (place) { return place - 1; });
        const orders = questionOrders(key.length, random);
        const pagePlaces = key.map(function () { return [1, 2, 3]; });
        const layouts = [layoutOf(orders[0], pagePlaces)];
        const placesByVariant = [pagePlaces];
        for (let v = 1; v < MAX_VARIANTS; v++) {
            let places;
            for (let tries = 0; tries < TRIES; tries++) {
                const letters = v === 1 ? movedLetters(pageLetters, random) : evenLetters(key.length, random);
                places = drawPlaces(key, letters, random);
                if (layouts.indexOf(layoutOf(orders[v], places)) === -1)
                    break;
            }
            layouts.push(layoutOf(orders[v], places));
            placesByVariant.push(places);
        }
        return orders.map(function (order, v) { return variantOf(v + 1, order, placesByVariant[v], key); });
    }

    // The right letters of a variant, in its order of the questions.
    function keyLetters(variant) {
        return variant.questions.map(function (item) { return LETTERS[item.right]; });
    }

    // «В2 · 1c5d»: the variant and the start of the page identifier, which
    // ties a sheet found later to its test.
    function variantCode(number, pageId) {
        return "В" + number + " · " + pageId.slice(0, 4);
    }

    exports.MAX_VARIANTS = MAX_VARIANTS;
    exports.LETTERS = LETTERS;
    exports.variantsOf = variantsOf;
    exports.keyLetters = keyLetters;
    exports.variantCode = variantCode;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikVariants = globalThis.VopronikVariants || {})));
