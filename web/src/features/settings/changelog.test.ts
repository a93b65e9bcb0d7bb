import { CHANGELOG, cleanReleaseNotes, groupNotes } from "./changelog";
import { compareVersionsDesc } from "../../stand-ins/characters";

describe("cleanReleaseNotes", () => {
  test.each([
    ["headings of levels 1 to 3 and empty lines drop", "# Title\n\n## Changes\n### Sub\n  \n- kept", ["kept"]],
    ["a level-4 heading stays with its signs", "#### Deep", ["#### Deep"]],
    ["ticket groups and commit hashes go", "* Faster loading (VRN-12, VRN-13) (a1b2c3d)", ["Faster loading"]],
    ["a lone ticket id goes", "- VRN-7 Fixed the chart", ["Fixed the chart"]],
    ["a link keeps its text", "- See [the guide](https://example.com/guide) now", ["See the guide now"]],
    ["a bare address goes up to the next blank", "- Read http://example.com/x?y=1 today", ["Read today"]],
    ["a bold scope keeps its colon", "- **ui:** Faster charts", ["ui: Faster charts"]],
    ["bold text, a colon and an address", "* **Download:** https://example.com/file", ["Download:"]],
    ["upper-case hexadecimal stays", "- Colour (ABCDEFA)", ["Colour (ABCDEFA)"]],
    ["seven digits are a commit hash", "- Colour (1234567)", ["Colour"]],
    ["runs of blanks become one", "-   a    b\t\tc", ["a b c"]],
    ["only headings and blank lines give nothing", "## One\n\n# Two\n", []],
    ["a line left empty after cleaning drops", "- (VRN-1)\n- https://example.com", []],
  ])("%s", (_name, input, lines) => {
    expect(cleanReleaseNotes(input)).toEqual(lines);
  });
});

describe("the changelog", () => {
  test("newest first, and groups in display order keeping stored order", () => {
    expect(CHANGELOG[0]!.version).toBe("0.63.0");
    expect(CHANGELOG.at(-1)).toMatchObject({ version: "0.5.0", date: "2026-03-14" });
    const versions = CHANGELOG.map((entry) => entry.version);
    expect([...versions].sort(compareVersionsDesc)).toEqual(versions);
    expect(
      groupNotes([
        { category: "Fixed", description: "f1" },
        { category: "New", description: "n1" },
        { category: "Other", description: "x" },
        { category: "Fixed", description: "f2" },
      ]),
    ).toEqual([
      { category: "New", descriptions: ["n1"] },
      { category: "Fixed", descriptions: ["f1", "f2"] },
    ]);
  });
});

describe("compareVersionsDesc", () => {
  test.each([
    ["1.2", "1.2.0", 0],
    ["v1.2", "1.2", 0],
    ["1.3", "1.2.9", -1],
    ["0.9", "0.10", 1],
  ])("%s against %s has the sign %d", (a, b, sign) => {
    expect(Math.sign(compareVersionsDesc(a, b))).toBe(sign);
  });

  test("sorts newest first; a part that is no number compares as not a number", () => {
    expect(["v0.9", "0.10.1", "0.10"].sort(compareVersionsDesc)).toEqual(["0.10.1", "0.10", "v0.9"]);
    expect(compareVersionsDesc("1.x", "1.2")).toBeNaN();
  });
});
