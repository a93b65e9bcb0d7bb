// The presentation library lives in ui/; this name stays for code written against it.
export * from "../ui";
