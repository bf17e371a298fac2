// The page's own styles: stylelint's recommended rules, which catch faults
// (unknown properties, units and selectors, invalid colours, duplicates),
// not style. Specificity may fall in print: a rule that hides an element
// until the page is checked stands before the plain rule that styles it.
export default {
    extends: ['stylelint-config-recommended'],
    rules: {
        'no-descending-specificity': null,
    },
};
