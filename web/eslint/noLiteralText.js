// Visible text of the interface is looked up by translation key. This flags words
// written straight into JSX (text children, and string values of the attributes that
// are read out: title, aria-label, alt, placeholder). Punctuation, numbers and symbols
// pass; English kept on purpose carries an eslint-disable comment saying why.
const LETTERS = /\p{L}{2,}/u;
const READ_OUT = new Set(["title", "aria-label", "alt", "placeholder", "label"]);

export default {
  meta: {
    type: "suggestion",
    docs: { description: "no literal words in JSX where a translated label belongs" },
    schema: [],
    messages: { literal: 'Literal text "{{text}}" in JSX: use a translation key.' },
  },
  create(context) {
    const report = (node, text) =>
      context.report({ node, messageId: "literal", data: { text: text.trim().slice(0, 40) } });
    return {
      JSXText(node) {
        if (LETTERS.test(node.value)) report(node, node.value);
      },
      JSXAttribute(node) {
        const name = node.name.type === "JSXIdentifier" ? node.name.name : null;
        if (!name || !READ_OUT.has(name)) return;
        const value = node.value;
        const text =
          value?.type === "Literal"
            ? value.value
            : value?.type === "JSXExpressionContainer" && value.expression.type === "Literal"
              ? value.expression.value
              : null;
        if (typeof text === "string" && LETTERS.test(text)) report(value, text);
      },
    };
  },
};
