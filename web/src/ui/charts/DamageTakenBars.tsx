// Average damage taken per encounter, with the encounter's monsters as thumbnails and the
// community's average as a paler bar behind.
import { useMemo, useState } from "react";
import { ChartCard } from "../ChartCard";
import { ToggleChipRow } from "../filters";
import { useEntityCatalogue, type EntityCatalogue } from "../entities/catalogueContext";
import { MonsterHoverTooltip, type MonsterLabels } from "../entities/Monster";

export const DAMAGE_TYPE_COLORS: Readonly<Record<string, string>> = Object.freeze({
  boss: "#f87171",
  elite: "#fbbf24",
  combat: "#d1d5db",
  monster: "#d1d5db",
  normal: "#d1d5db",
  event: "#c084fc",
  shop: "#34d399",
  rest: "#38bdf8",
  treasure: "#facc15",
  ancient: "#818cf8",
});
export const DAMAGE_OTHER_COLOR = "#6b7280";
export const DAMAGE_TYPE_ALIASES: Readonly<Record<string, string>> = Object.freeze({ unknown: "event", monster: "normal" });

export const THUMB = 24;
const THUMB_GAP = 2;
const MIN_FIRST_COLUMN = 120;

export interface EncounterDamageInput {
  name: string;
  encounter_type?: string | null;
  avg_damage: number;
  encounter_count?: number | null;
  monster_ids?: readonly string[] | null;
}

export interface DamageRow {
  name: string;
  displayName: string;
  type: string;
  value: number;
  communityValue: number | null;
  monsters: string[];
}

export const damageAlias = (type: string) => DAMAGE_TYPE_ALIASES[type] ?? type;
export const damageColor = (type: string) => DAMAGE_TYPE_COLORS[damageAlias(type)] ?? DAMAGE_OTHER_COLOR;

export function encounterDisplayName(id: string, gameNames?: Readonly<Record<string, string>>): string {
  if (gameNames && Object.hasOwn(gameNames, id) && gameNames[id]) return gameNames[id]!;
  return id
    .replace(/^(encounter|event|monster)\./i, "")
    .replace(/[._]/g, " ")
    .replace(/\s+/g, " ")
    .trim()
    .toLowerCase()
    .replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase());
}

/** Per name, the community average weighted by encounters (a missing count counts once). */
export function communityDamageAverages(rows: readonly EncounterDamageInput[] | null | undefined): Map<string, number> {
  const sums = new Map<string, { damage: number; count: number }>();
  for (const row of rows ?? []) {
    const count = row.encounter_count ?? 1;
    const sum = sums.get(row.name) ?? { damage: 0, count: 0 };
    sum.damage += row.avg_damage * count;
    sum.count += count;
    sums.set(row.name, sum);
  }
  const averages = new Map<string, number>();
  for (const [name, sum] of sums) if (sum.count > 0) averages.set(name, sum.damage / sum.count);
  return averages;
}

const round1 = (value: number) => Math.round(value * 10) / 10;

export function damageRows(
  data: readonly EncounterDamageInput[],
  community: readonly EncounterDamageInput[] | null | undefined,
  selected: readonly string[],
  catalogue: Pick<EntityCatalogue, "monstersForEncounter">,
  gameNames?: Readonly<Record<string, string>>,
): DamageRow[] {
  const averages = communityDamageAverages(community);
  return data
    .filter((row) => selected.length === 0 || selected.includes(row.encounter_type ?? ""))
    .map((row) => {
      const known = catalogue.monstersForEncounter(row.name).map((monster) => `MONSTER.${monster.key}`);
      const average = averages.get(row.name);
      return {
        name: row.name,
        displayName: encounterDisplayName(row.name, gameNames),
        type: row.encounter_type ?? "",
        value: round1(row.avg_damage),
        communityValue: average === undefined ? null : round1(average),
        monsters: known.length > 0 ? known : [...(row.monster_ids ?? [])],
      };
    });
}

/** The first column fits the row with the most monsters, at least 120 pixels. */
export function firstColumnWidth(rows: readonly { monsters: readonly string[] }[]): number {
  const most = rows.reduce((max, row) => Math.max(max, row.monsters.length), 0);
  return Math.max(MIN_FIRST_COLUMN, most * THUMB + Math.max(0, most - 1) * THUMB_GAP);
}

export interface DamageTakenLabels {
  title?: string;
  encounterTypes?: Partial<Record<string, string>>;
  monsterLabels?: MonsterLabels;
}

export interface DamageTakenBarsProps {
  data: readonly EncounterDamageInput[];
  communityDamage?: readonly EncounterDamageInput[] | null;
  gameNames?: Record<string, string>;
  powerNames?: Record<string, string>;
  labels?: DamageTakenLabels;
  className?: string;
  loading?: boolean;
}

function Thumbnail({ id, gameNames, powerNames, labels }: { id: string; gameNames?: Record<string, string>; powerNames?: Record<string, string>; labels?: MonsterLabels }) {
  const catalogue = useEntityCatalogue();
  const monster = catalogue.monstersForEncounter(id)[0] ?? catalogue.monstersForEncounter(id.replace(/^Monster\./, ""))[0];
  const picture = monster ? catalogue.monsterImageUrl(monster) : null;
  return (
    <MonsterHoverTooltip monsterId={id} gameNames={gameNames} powerNames={powerNames} labels={labels}>
      <span
        data-testid="monster-thumb"
        className="flex shrink-0 items-center justify-center overflow-hidden rounded bg-gray-700 text-[10px] text-gray-400"
        style={{ width: THUMB, height: THUMB }}
      >
        {picture ? <img src={picture} alt="" width={THUMB} height={THUMB} className="object-cover" /> : "?"}
      </span>
    </MonsterHoverTooltip>
  );
}

export function DamageTakenBars({
  data,
  communityDamage,
  gameNames,
  powerNames,
  labels = {},
  className,
  loading = false,
}: DamageTakenBarsProps) {
  const catalogue = useEntityCatalogue();
  const [selected, setSelected] = useState<string[]>([]);
  const types = useMemo(() => [...new Set(data.map((row) => row.encounter_type ?? "").filter(Boolean))], [data]);
  const rows = useMemo(
    () => damageRows(data, communityDamage, selected, catalogue, gameNames),
    [data, communityDamage, selected, catalogue, gameNames],
  );
  const scale = Math.max(1, ...rows.map((row) => Math.max(row.value, row.communityValue ?? 0)));
  const firstColumn = firstColumnWidth(rows);
  const typeText = (type: string) => labels.encounterTypes?.[damageAlias(type)] ?? damageAlias(type);

  const actions =
    types.length >= 2 ? (
      <ToggleChipRow
        options={types.map((type) => ({ value: type, label: typeText(type), color: damageColor(type) }))}
        selected={selected}
        onChange={setSelected}
      />
    ) : undefined;

  return (
    <ChartCard title={labels.title ?? "Damage Taken by Encounter"} actions={actions} height={506} className={className} loading={loading} raw={!loading}>
      <div data-testid="damage-taken" className="min-h-0 flex-1 overflow-y-auto pr-1">
        {rows.map((row) => {
          const color = damageColor(row.type);
          const difference = row.communityValue === null ? null : Math.round(row.value - row.communityValue);
          return (
            <div key={row.name} data-testid="damage-row" data-name={row.name} className="flex items-center gap-2" style={{ height: 28 }}>
              <div className="flex shrink-0 items-center justify-end" style={{ width: firstColumn, gap: THUMB_GAP }}>
                {row.monsters.length > 0 ? (
                  row.monsters.map((id, i) => (
                    <Thumbnail key={`${id}-${i}`} id={id} gameNames={gameNames} powerNames={powerNames} labels={labels.monsterLabels} />
                  ))
                ) : (
                  <span className="truncate text-right text-xs text-gray-300" title={row.displayName}>
                    {row.displayName}
                  </span>
                )}
              </div>
              <div className="relative h-5 min-w-0 flex-1" title={row.displayName}>
                {row.communityValue !== null && (
                  <div
                    data-testid="community-damage"
                    className="absolute inset-y-0 left-0 rounded-r"
                    style={{ width: `max(4px, ${(row.communityValue / scale) * 100}%)`, background: color, opacity: 0.15 }}
                  />
                )}
                <div
                  className="absolute inset-y-0 left-0 rounded-r"
                  style={{ width: `max(4px, ${(row.value / scale) * 100}%)`, background: color }}
                />
              </div>
              <div className="flex w-9 shrink-0 flex-col items-end leading-none">
                <span className="text-xs text-gray-200">{Math.round(row.value)}</span>
                {difference !== null && (
                  <span data-testid="damage-difference" style={{ fontSize: 9, color: difference > 0 ? "#f87171" : "#34d399" }}>
                    {difference > 0 ? `+${difference}` : difference}
                  </span>
                )}
              </div>
            </div>
          );
        })}
      </div>
    </ChartCard>
  );
}
