import { buildChartData } from "./chartData";
import { markerOpacity } from "./RunCharts";
import { point } from "../../ui/runDetail/testPoints";

describe("the chart walk", () => {
  test("a point without stats advances the index and adds no point; acts after the first record a boundary", () => {
    const first = Array.from({ length: 10 }, (_, i) => (i === 4 ? point("monster", null) : point("monster", { current_hp: 70 - i })));
    const data = buildChartData([first, [point("elite", { current_gold: 30 }), point("rest_site", {})], [point("boss", {})]]);
    expect(data.points.map((p) => p.idx)).toEqual([0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12]);
    expect(data.actBoundaries).toEqual([10, 12]);
    expect(data.points[9]).toMatchObject({ idx: 10, act: "Act II", node: 0, type: "elite", gold: 30 });
    expect(data.points[11]).toMatchObject({ act: "Act III", node: 0 });
  });

  test.each([
    ["elite", "elite"],
    ["shop", "shop"],
    ["event", "event"],
    ["unknown", "event"],
    ["rest_site", "rest"],
    ["rest", "rest"],
  ] as const)("a %s point is a %s marker", (type, marker) => {
    const data = buildChartData([[point("monster", {}), point(type, {}), point(type, null)]]);
    expect(data.markers[marker]).toEqual([1]);
    expect(Object.values(data.markers).flat()).toEqual([1]);
  });

  test("a fifth act is labelled by its number; no stats anywhere gives no points", () => {
    const acts = Array.from({ length: 5 }, () => [point("monster", {})]);
    expect(buildChartData(acts).points[4]!.act).toBe("Act 5");
    expect(buildChartData([[point("shop", null)]]).points).toEqual([]);
    expect(buildChartData(null).points).toEqual([]);
  });

  test.each([
    ["shop", null, 0.4],
    ["shop", "shop", 0.85],
    ["elite", "shop", 0.08],
  ] as const)("a %s line with %s highlighted has opacity %s", (type, highlighted, opacity) => {
    expect(markerOpacity(type, highlighted)).toBe(opacity);
  });
});
