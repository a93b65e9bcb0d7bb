// Adapters of the run detail sections: each binds its presentation component to the game
// names, the catalogue, the tooltips and the translated texts, and composes texts only.
import { useCallback, useMemo, type ReactElement } from "react";
import { useTranslation } from "../../i18n/react";
import { gameNamesStore } from "../catalogue";
import { CardTooltip, MonsterTooltip, PotionTooltip, RelicTooltip } from "../entities";
import {
  CardImage,
  CHARACTER_COLORS,
  CampfireList,
  CardPicksList,
  CombatsList,
  DeckList,
  EnchantmentIcon,
  EventsList,
  FloorTimeline,
  PotionImage,
  PotionsPanel,
  RelicChoicesList,
  RelicIcon,
  RelicList,
  RunStatsPanel,
  RunSummaryCard,
  characterDisplayName,
  actDisplayName,
  type MapPointHistory,
} from "../../ui";
import type { DeckCard, Player, RunDetail, RunSummary } from "../../native";
import { useRunDetailLookups } from "./lookups";

type Summary = RunDetail["summary"] | RunSummary;

/** The store's name of an id, else the catalogue's name for the run's build. */
function useResolveName(): (id: string, buildId?: string | null) => string {
  const names = gameNamesStore((s) => s.names);
  const { entityName } = useRunDetailLookups();
  return useCallback((id, buildId) => (id && Object.hasOwn(names, id) ? names[id]! : entityName(id, buildId)), [names, entityName]);
}

/** Option ids take only the store's name; other ids the store's, else the given fallback. */
function useEventAwareResolveName(fallback: (id: string, buildId?: string | null) => string) {
  const names = gameNamesStore((s) => s.names);
  return useCallback(
    (id: string, buildId?: string | null) => {
      if (id.startsWith("EVENT_OPTION.")) return Object.hasOwn(names, id) ? names[id]! : "";
      return Object.hasOwn(names, id) ? names[id]! : fallback(id, buildId);
    },
    [names, fallback],
  );
}

/** Tooltip and picture callbacks of the sections, stable for one run's ascension and character. */
function useRenderers(ascension: number, character: string) {
  return useMemo(
    () => ({
      card: (id: string, build: string | null | undefined, el: ReactElement) => (
        <CardTooltip cardId={id} buildId={build}>
          {el}
        </CardTooltip>
      ),
      monster: (id: string, _ascensionOrBuild: unknown, el: ReactElement) => (
        <MonsterTooltip monsterId={id} ascension={ascension}>
          {el}
        </MonsterTooltip>
      ),
      relic: (id: string, build: string | null | undefined, el: ReactElement) => (
        <RelicTooltip relicId={id} buildId={build} character={character}>
          {el}
        </RelicTooltip>
      ),
      potion: (id: string, build: string | null | undefined, el: ReactElement) => (
        <PotionTooltip potionId={id} buildId={build} character={character}>
          {el}
        </PotionTooltip>
      ),
      relicIcon: (id: string) => <RelicIcon relicId={id} character={character} size={20} />,
      potionImage: (id: string, size: number) => <PotionImage potionId={id} size={size} />,
    }),
    [ascension, character],
  );
}

function useActFloor() {
  const { t } = useTranslation();
  return useCallback((act: number, node: number) => t("common.act_floor", { act, node }), [t]);
}

export function formatGameMode(mode: string | null | undefined): string | null {
  if (!mode) return null;
  return mode
    .replace(/^GAME_MODE\./, "")
    .replaceAll("_", " ")
    .toLowerCase()
    .replace(/(^|\s)(\S)/g, (_, space: string, ch: string) => space + ch.toUpperCase());
}

export function RunSummarySection({ run }: { run: Summary }) {
  const { t, i18n } = useTranslation();
  const names = gameNamesStore((s) => s.names);
  const { entityName } = useRunDetailLookups();
  const shortName = (id: string) => {
    const key = id.replace("CHARACTER.", "CHARACTER_SHORT.");
    return Object.hasOwn(names, key) ? names[key]! : characterDisplayName(id);
  };
  const playerCount = run.player_count ?? 0;
  const characterName = playerCount > 1 ? (run.characters ?? []).map(shortName).join(" + ") : shortName(run.character ?? "");
  const modifiers =
    run.game_mode === "custom" && (run.modifiers ?? []).length > 0
      ? run.modifiers.map((id) => (Object.hasOwn(names, id) ? names[id]! : entityName(id))).join(", ")
      : null;
  const renderKilledByTooltip = useCallback(
    (el: ReactElement) => (
      <MonsterTooltip monsterId={run.killed_by} ascension={run.ascension}>
        {el}
      </MonsterTooltip>
    ),
    [run.killed_by, run.ascension],
  );
  const resolveAct = useCallback((act: string) => (Object.hasOwn(names, act) ? names[act]! : actDisplayName(act)), [names]);
  return (
    <RunSummaryCard
      run={run as RunSummary}
      characterName={characterName}
      locale={i18n.language}
      gameMode={formatGameMode(run.game_mode)}
      modifiers={modifiers}
      renderKilledByTooltip={renderKilledByTooltip}
      resolveAct={resolveAct}
      labels={{
        win: t("run_summary.victory"),
        loss: t("run_summary.defeat"),
        abandon: t("run_summary.abandon"),
        ascension: t("run_summary.ascension", { n: run.ascension }),
        players: playerCount > 1 ? t("run_summary.players", { count: playerCount }) : undefined,
        killedBy: t("run_summary.killed_by"),
        hp: t("run_summary.hp"),
        gold: t("run_summary.gold"),
        duration: t("run_summary.duration"),
        actReached: t("run_summary.act_reached"),
        seed: t("run_summary.seed"),
        date: t("run_summary.date"),
        version: t("run_summary.version"),
        copySeed: t("run_summary.copy_seed"),
      }}
    />
  );
}

export function RunStatsSection({ mapPointHistory }: { mapPointHistory: MapPointHistory | null | undefined }) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("run_stats.title"),
      totalDamage: t("run_stats.total_damage"),
      totalHealed: t("run_stats.total_healed"),
      gold: t("run_stats.gold"),
      combats: t("run_stats.combats"),
      totalTurns: t("run_stats.total_turns"),
      cardsAdded: t("run_stats.cards_added"),
      potionsUsed: t("run_stats.potions_used"),
      campfires: t("run_stats.campfires"),
      goldSub: (spent: number, lost: number) => t("run_stats.gold_sub", { spent, lost }),
      combatsSub: (normal: number, elite: number, boss: number) => t("run_stats.combats_sub", { normal, elite, boss }),
      cardsSub: (count: number) => t("run_stats.cards_sub", { count }),
      campfireSub: (rest: number, smith: number) => t("run_stats.campfire_sub", { rest, smith }),
    }),
    [t],
  );
  return <RunStatsPanel mapPointHistory={mapPointHistory} labels={labels} />;
}

export function DeckSection({ players, buildId }: { players: Player[]; buildId: string }) {
  const { t } = useTranslation();
  const resolveName = useResolveName();
  const { cardType, cardColor } = useRunDetailLookups();
  const resolveCardType = useCallback((id: string, build?: string | null) => cardType(id, build), [cardType]);
  const resolveCardColor = useCallback(
    (id: string, build?: string | null) => {
      const color = cardColor(id, build);
      const key = color ? `CHARACTER.${color.toUpperCase()}` : "";
      return key && Object.hasOwn(CHARACTER_COLORS, key) ? CHARACTER_COLORS[key]! : "#a0aec0";
    },
    [cardColor],
  );
  const renderCardImage = useCallback((card: DeckCard, build?: string | null) => <CardImage cardId={card.id} buildId={build} />, []);
  const renderEnchantmentImage = useCallback((id: string) => <EnchantmentIcon enchantmentId={id} size={14} />, []);
  const renderCardTooltip = useCallback(
    (card: DeckCard, build: string | null | undefined, el: ReactElement) => (
      <CardTooltip cardId={card.id} buildId={build} currentUpgradeLevel={card.current_upgrade_level ?? undefined} enchantment={card.enchantment}>
        {el}
      </CardTooltip>
    ),
    [],
  );
  return (
    <DeckList
      players={players}
      buildId={buildId}
      resolveName={resolveName}
      resolveCardType={resolveCardType}
      resolveCardColor={resolveCardColor}
      renderCardImage={renderCardImage}
      renderEnchantmentImage={renderEnchantmentImage}
      renderCardTooltip={renderCardTooltip}
      labels={{
        title: t("deck.title"),
        cardCount: (count) => t("deck.card_count", { count }),
        typeLabels: {
          attack: t("deck.attacks"),
          skill: t("deck.skills"),
          power: t("deck.powers"),
          status: t("deck.status"),
          curse: t("deck.curses"),
          quest: t("deck.quests"),
        },
        other: t("deck.other"),
      }}
    />
  );
}

export function RelicsSection({ players, buildId }: { players: Player[]; buildId: string }) {
  const { t } = useTranslation();
  const resolveName = useResolveName();
  const { relicRarity } = useRunDetailLookups();
  return (
    <RelicList
      players={players}
      buildId={buildId}
      resolveName={resolveName}
      resolveRelicRarity={relicRarity}
      renderImage={(id, _build, character) => <RelicIcon relicId={id} character={character} size={20} />}
      renderRelicTooltip={(id, build, el, character) => (
        <RelicTooltip relicId={id} buildId={build} character={character}>
          {el}
        </RelicTooltip>
      )}
      labels={{ title: t("relics.title"), count: (count) => t("relics.count", { count }), empty: t("relics.empty") }}
    />
  );
}

export function PotionsSection(props: { players: Player[]; mapPointHistory: MapPointHistory; buildId: string; ascension: number; character: string }) {
  const { t } = useTranslation();
  const resolveName = useResolveName();
  const actFloor = useActFloor();
  const { potionRarity } = useRunDetailLookups();
  const render = useRenderers(props.ascension, props.character);
  return (
    <PotionsPanel
      players={props.players}
      mapPointHistory={props.mapPointHistory}
      buildId={props.buildId}
      resolveName={resolveName}
      resolvePotionRarity={potionRarity}
      renderPotionImage={render.potionImage}
      renderPotionTooltip={render.potion}
      renderMonsterTooltip={render.monster}
      labels={{
        title: t("potions.title"),
        slots: (count, max) => t("potions.slots", { count, max }),
        usedDuringRun: t("potions.used_during_run"),
        noPotions: t("potions.no_potions"),
        actFloor,
      }}
    />
  );
}

export function RunTimeline(props: { mapPointHistory: MapPointHistory; result: string; buildId: string; ascension: number; character: string }) {
  const { t } = useTranslation();
  const { eventName } = useRunDetailLookups();
  const fallback = useCallback((id: string) => eventName(id), [eventName]);
  const resolveName = useEventAwareResolveName(fallback);
  const render = useRenderers(props.ascension, props.character);
  const renderPotion = useCallback(
    (id: string, build: string | null | undefined, _character: string | null | undefined, el: ReactElement) => render.potion(id, build, el),
    [render],
  );
  return (
    <FloorTimeline
      {...props}
      resolveName={resolveName}
      labels={{
        title: t("timeline.title"),
        expandAll: t("timeline.expand_all"),
        collapseAll: t("timeline.collapse_all"),
        expandAct: t("timeline.expand_act"),
        collapseAct: t("timeline.collapse_act"),
        actNames: [t("common.act_1"), t("common.act_2"), t("common.act_3"), t("common.act_4")],
        nodes: (count) => t("timeline.nodes", { count }),
        cardsOffered: t("timeline.cards_offered"),
        relicsOffered: t("timeline.relics_offered"),
        rest: t("timeline.rest"),
        potionsUsed: t("timeline.potions_used"),
        chose: t("timeline.chose"),
        cardsRemoved: t("timeline.cards_removed"),
        ancient: t("timeline.ancient"),
      }}
      renderCardTooltip={render.card}
      renderMonsterTooltip={render.monster}
      renderRelicTooltip={render.relic}
      renderPotionTooltip={renderPotion}
    />
  );
}

export function CombatsSection(props: { mapPointHistory: MapPointHistory; buildId: string; ascension: number }) {
  const { t } = useTranslation();
  const render = useRenderers(props.ascension, "");
  const resolveName = useResolveName();
  const actFloor = useActFloor();
  return (
    <CombatsList
      {...props}
      resolveName={resolveName}
      renderMonsterTooltip={render.monster}
      labels={{ title: t("combats.title"), count: (count) => t("combats.count", { count }), actFloor, unknown: t("combats.unknown") }}
    />
  );
}

export function CardPicksSection(props: { mapPointHistory: MapPointHistory; buildId: string }) {
  const { t } = useTranslation();
  const actFloor = useActFloor();
  return (
    <CardPicksList
      {...props}
      labels={{ title: t("card_picks.title"), count: (count) => t("card_picks.count", { count }), actFloor, skipped: t("card_picks.skipped") }}
    />
  );
}

export function RelicChoicesSection(props: { mapPointHistory: MapPointHistory; buildId: string; ascension: number; character: string }) {
  const { t } = useTranslation();
  const resolveName = useResolveName();
  const actFloor = useActFloor();
  const { relicRarity } = useRunDetailLookups();
  const render = useRenderers(props.ascension, props.character);
  return (
    <RelicChoicesList
      mapPointHistory={props.mapPointHistory}
      buildId={props.buildId}
      resolveName={resolveName}
      resolveRelicRarity={relicRarity}
      renderImage={render.relicIcon}
      renderRelicTooltip={render.relic}
      renderMonsterTooltip={render.monster}
      labels={{ title: t("relic_choices.title"), count: (count) => t("relic_choices.count", { count }), actFloor }}
    />
  );
}

export function CampfireSection(props: { mapPointHistory: MapPointHistory; buildId: string }) {
  const { t } = useTranslation();
  const resolveName = useResolveName();
  const actFloor = useActFloor();
  return (
    <CampfireList
      {...props}
      resolveName={resolveName}
      labels={{
        title: t("campfire.title"),
        count: (count) => t("campfire.count", { count }),
        actFloor,
        choiceSmith: t("campfire.choice_smith"),
        choiceHeal: t("campfire.choice_heal"),
        choiceClone: t("campfire.choice_clone"),
        choiceCook: t("campfire.choice_cook"),
        choiceDig: t("campfire.choice_dig"),
        choiceHatch: t("campfire.choice_hatch"),
        choiceLift: t("campfire.choice_lift"),
        choiceMend: t("campfire.choice_mend"),
        hpHealed: (amount) => t("campfire.hp_healed", { amount }),
      }}
    />
  );
}

export function EventsSection(props: { mapPointHistory: MapPointHistory; buildId: string }) {
  const { t } = useTranslation();
  const common = useResolveName();
  const resolveName = useEventAwareResolveName(common);
  const { eventName } = useRunDetailLookups();
  const actFloor = useActFloor();
  return (
    <EventsList
      {...props}
      resolveName={resolveName}
      unknownEventName={eventName(null)}
      labels={{
        title: t("events.title"),
        count: (count) => t("events.count", { count }),
        actFloor,
        gold: (delta) => (delta > 0 ? "+" : "") + t("events.gold", { delta }),
      }}
    />
  );
}
