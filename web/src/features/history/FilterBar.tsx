// The frame of a page's run filter and the standard widgets that fill it.
import { useMemo, type ReactNode } from "react";
import { Check, Circle, X } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { gameNamesStore } from "../catalogue";
import { characterIconPath, toShortCharacterKey } from "../../stand-ins/characters";
import {
  FilterSection,
  FilterSelect,
  RangeFilter,
  ToggleButtonGroup,
  characterColor,
  characterDisplayName,
  type ToggleOption,
} from "../../ui";
import type { RunResult } from "../../native";
import type { PlayerCount, RunFilters } from "./filters";

interface FilterBarProps {
  matchCount: number;
  totalCount: number;
  hasActiveFilters: boolean;
  onReset: () => void;
  children: ReactNode;
}

export function FilterBar({ matchCount, totalCount, hasActiveFilters, onReset, children }: FilterBarProps) {
  const { t } = useTranslation();
  return (
    <div data-testid="filter-bar" className="flex flex-wrap items-end gap-3 rounded-lg border border-gray-700/60 bg-gray-800/40 p-3">
      {children}
      <div className="ml-auto flex items-center gap-2 self-center">
        <span data-testid="run-count" className="text-xs whitespace-nowrap text-gray-400 tabular-nums">
          {t("filter.run_count", { match: matchCount, total: totalCount })}
        </span>
        {hasActiveFilters && (
          <button
            type="button"
            onClick={onReset}
            className="rounded bg-gray-700 px-2 py-1 text-xs text-gray-300 hover:bg-gray-600"
          >
            {t("filter.reset")}
          </button>
        )}
      </div>
    </div>
  );
}

/** The character's short game name, else its name made from the id. */
export function characterName(id: string, gameNames: Readonly<Record<string, string>>): string {
  const key = toShortCharacterKey(id);
  return Object.hasOwn(gameNames, key) ? gameNames[key]! : characterDisplayName(id);
}

const RESULT_OPTIONS: readonly { value: RunResult; color: string; icon: ReactNode }[] = [
  { value: "win", color: "#34d399", icon: <Check size={16} /> },
  { value: "loss", color: "#f87171", icon: <X size={16} /> },
  { value: "abandon", color: "#facc15", icon: <Circle size={11} /> },
];

interface RunFilterWidgetsProps {
  filters: RunFilters;
  /** Character ids offered as chips; the per-character page passes none and gets no chips. */
  characters?: readonly string[];
  /** Ascensions offered by the range, ascending. */
  ascensions: readonly number[];
  /** Versions offered, newest first; the select shows with two or more. */
  versions: readonly string[];
  /** History binds the player select to `mode`, the statistics pages to `player_count`. */
  playerField: "mode" | "player_count";
}

/** The standard filter groups, in their order, for a page's `FilterBar`. */
export function RunFilterWidgets({ filters, characters, ascensions, versions, playerField }: RunFilterWidgetsProps) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const { filter } = filters;

  const characterOptions = useMemo<ToggleOption[]>(
    () =>
      (characters ?? []).map((id) => {
        const label = characterName(id, gameNames);
        return {
          value: id,
          label,
          color: characterColor(id),
          icon: <img src={characterIconPath(id)} width={24} height={24} alt={label} />,
        };
      }),
    [characters, gameNames],
  );
  const resultOptions = useMemo<ToggleOption[]>(
    () => RESULT_OPTIONS.map((option) => ({ ...option, label: t(`filter.${option.value}`) })),
    [t],
  );
  const gameModeOptions = useMemo(
    () => [
      { value: "", label: t("filter.all") },
      { value: "standard", label: t("filter.standard") },
      { value: "daily", label: t("filter.daily") },
      { value: "custom", label: t("filter.custom") },
    ],
    [t],
  );
  const playerOptions = useMemo(
    () => [
      { value: "", label: t("filter.all") },
      { value: "solo", label: t("filter.solo") },
      { value: "multi", label: t("filter.multi") },
    ],
    [t],
  );
  const versionOptions = useMemo(
    () => [{ value: "", label: t("filter.all") }, ...versions.map((v) => ({ value: v, label: v }))],
    [t, versions],
  );
  const ascensionValues = useMemo(() => [...ascensions], [ascensions]);

  const players = playerField === "mode" ? filter.mode : filter.player_count;
  const setPlayers = playerField === "mode" ? filters.setMode : filters.setPlayerCount;

  return (
    <>
      {characters && (
        <FilterSection>
          <ToggleButtonGroup
            label={t("filter.character")}
            options={characterOptions}
            selected={filter.characters}
            onChange={filters.setCharacters}
          />
        </FilterSection>
      )}
      <FilterSection>
        <ToggleButtonGroup
          label={t("filter.result")}
          options={resultOptions}
          selected={filter.results}
          onChange={(results) => filters.setResults(results as RunResult[])}
        />
      </FilterSection>
      {ascensionValues.length > 0 && (
        <FilterSection>
          <RangeFilter
            label={t("filter.ascension")}
            values={ascensionValues}
            min={filter.ascension?.min ?? null}
            max={filter.ascension?.max ?? null}
            onChange={filters.setAscension}
          />
        </FilterSection>
      )}
      <FilterSection>
        <FilterSelect
          label={t("filter.game_mode")}
          value={filter.game_mode[0] ?? ""}
          options={gameModeOptions}
          onChange={(mode) => filters.setGameMode(mode ? [mode] : [])}
        />
        <FilterSelect
          label={t(playerField === "mode" ? "filter.mode" : "filter.players")}
          value={players ?? ""}
          options={playerOptions}
          onChange={(value) => setPlayers(value ? (value as PlayerCount) : null)}
        />
        {versions.length > 1 && (
          <FilterSelect
            label={t("filter.version")}
            value={filter.build_version ?? ""}
            options={versionOptions}
            onChange={(version) => filters.setBuildVersion(version || null)}
          />
        )}
      </FilterSection>
    </>
  );
}
