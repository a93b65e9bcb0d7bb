// The release history compiled into the interface (English only) and the cleaning of
// an update's Markdown release notes into plain lines.
import changelogData from "./changelog.json";

export type ChangelogCategory = "New" | "Improved" | "Fixed";

export interface ChangelogNote {
  category: string;
  description: string;
}

export interface ChangelogEntry {
  version: string;
  date: string;
  notes: ChangelogNote[];
}

export const CHANGELOG: ChangelogEntry[] = changelogData;

export const CHANGELOG_CATEGORIES: ChangelogCategory[] = ["New", "Improved", "Fixed"];

/** Notes by category in display order, stored order within each; unknown categories drop out. */
export function groupNotes(notes: ChangelogNote[]): { category: ChangelogCategory; descriptions: string[] }[] {
  return CHANGELOG_CATEGORIES.map((category) => ({
    category,
    descriptions: notes.filter((note) => note.category === category).map((note) => note.description),
  })).filter((group) => group.descriptions.length > 0);
}

export function cleanReleaseNotes(markdown: string): string[] {
  return markdown
    .split("\n")
    .map((line) =>
      line
        .replace(/\*\*([^*]+)\*\*/g, "$1")
        .replace(/^[\s*-]+/, "")
        .trim(),
    )
    .filter((line) => line !== "" && !/^#{1,3}\s/.test(line))
    .map((line) =>
      line
        .replace(/\[([^\]]+)\]\(([^)]+)\)/g, "$1")
        .replace(/https?:\/\/\S*/g, "")
        .replace(/\(VRN-\d+(?:,\s*VRN-\d+)*\)/g, "")
        .replace(/VRN-\d+/g, "")
        .replace(/\([0-9a-f]{7,}\)/g, "")
        .replace(/\s{2,}/g, " ")
        .trim(),
    )
    .filter((line) => line !== "");
}
