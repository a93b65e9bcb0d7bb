export * from "./notesFormat";
export { remarkEntityMentions } from "./remarkEntityMentions";
export { RunNotesView, NOTES_PROSE_CLASS, type RunNotesViewProps } from "./RunNotesView";
export { MentionSuggestionList, type MentionSuggestion } from "./MentionSuggestionList";
