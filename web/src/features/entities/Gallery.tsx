/* eslint-disable varn/no-literal-text -- a developer page of test builds only; its captions stay English */
// Every entity drawing on one page, with the built-in catalogue or the hand-made fixture, so
// the window tests can look at them in the real window. Compiled into test builds only.
import { useMemo, type ReactNode } from "react";
import { Link, useSearchParams } from "react-router";
import {
  buildCatalogue,
  CATALOGUE,
  FIXTURE_MONSTER_DATA,
  FIXTURE_TABLES,
  gameNamesStore,
  IMAGE_SITE_ROOT,
  type Catalogue,
} from "../catalogue";
import {
  BBCODE,
  CardImage,
  CardTypeIcon,
  EnchantmentIcon,
  EnergyGlyph,
  EntityCatalogueProvider,
  EntityChip,
  HpBar,
  IconRun,
  MAP_NODE_STYLES,
  NodeTypeBadge,
  PotionImage,
  RelicGlyph,
  RelicIcon,
  Skeleton,
  StarGlyph,
} from "../../ui";
import { entityCatalogueOf } from "./binding";
import {
  CardTooltip,
  CardTooltipContent,
  MonsterContent,
  MonsterTooltip,
  PotionCard,
  PotionTooltip,
  RelicCard,
  RelicTooltip,
} from "./tooltips";

const FIXTURE = buildCatalogue(FIXTURE_TABLES, JSON.stringify(FIXTURE_MONSTER_DATA));

interface Sample {
  caption: string;
  cardId: string;
  level?: number;
  enchantment?: { id: string } | null;
}

const first = <T,>(entries: [string, T][], test: (id: string, value: T) => boolean) =>
  entries.find(([id, v]) => test(id, v))?.[0];

/** The cards worth drawing from a catalogue: each kind the drawing tells apart, where it has one. */
function pickCards(cat: Catalogue, enchantmentId: string): Sample[] {
  const cards = Object.entries(cat.ALL_CARDS);
  const meta = (id: string) => (Object.hasOwn(cat.CARD_META, id) ? cat.CARD_META[id] : undefined);
  const plainOf = (type: string) =>
    first(
      cards,
      (id, c) =>
        meta(id)?.type === type &&
        !c.fullArt &&
        !meta(id)?.typeVariants &&
        Boolean(c.description) &&
        Object.keys(c.upgrade ?? {}).some((k) => k !== "cost"),
    );
  const attack = plainOf("attack");
  const out: Sample[] = [];
  const add = (caption: string, cardId: string | undefined, level = 0, enchantment: Sample["enchantment"] = null) => {
    if (cardId) out.push({ caption, cardId, level, enchantment });
  };
  add("attack", attack);
  add("attack upgraded", attack, 1);
  add("skill upgraded", plainOf("skill"), 1);
  add("power", plainOf("power"));
  add(
    "upgrade adds and removes keywords",
    first(cards, (_, c) => Boolean(c.upgrade?.add_innate || c.upgrade?.add_retain || c.upgrade?.remove_exhaust)),
    1,
  );
  add(
    "full art",
    first(cards, (_, c) => c.fullArt === true),
  );
  add(
    "type variant",
    first(Object.entries(cat.CARD_META), (_, m) => (m.typeVariants?.length ?? 0) > 1),
  );
  add(
    "X cost",
    first(cards, (_, c) => c.cost === "X"),
  );
  add(
    "star cost",
    first(cards, (_, c) => typeof c.vars?.StarCost === "number"),
  );
  add(
    "unplayable",
    first(cards, (id, c) => c.cost === -1 && ["curse", "status"].includes(meta(id)?.type ?? "")),
  );
  add("enchanted", attack, 0, { id: enchantmentId });
  add("unknown card", "CARD.GALLERY_UNKNOWN");
  return out;
}

function pickOthers(cat: Catalogue) {
  const relics = Object.entries(cat.RELIC_META);
  const potions = Object.entries(cat.ALL_POTIONS);
  const monsters = cat.ALL_MONSTER_DATA;
  const encounters = Object.entries(monsters.encounters);
  const withPowers = Object.entries(monsters.monsters).find(([, m]) => m.moves.some((mv) => mv.powers?.length))?.[0];
  return {
    relics: [
      first(relics, (id, r) => r.rarity === "rare" && Boolean(cat.ALL_RELIC_DESCRIPTIONS[id])),
      first(relics, (id, r) => Boolean(r.pool && r.pool !== "shared") && Boolean(cat.ALL_RELIC_DESCRIPTIONS[id])),
      "RELIC.GALLERY_UNKNOWN",
    ].filter((id, i, all) => id && all.indexOf(id) === i) as string[],
    potions: [
      first(potions, (_, p) => p.pool === "shared" && /\[(energy|star):/.test(p.description ?? "")) ??
        first(potions, (_, p) => p.pool === "shared"),
      first(potions, (_, p) => Boolean(p.pool && p.pool !== "shared")),
      "POTION.GALLERY_UNKNOWN",
    ].filter((id, i, all) => id && all.indexOf(id) === i) as string[],
    // Several monsters that fight, with an ascension HP range where the catalogue has one.
    encounter:
      first(
        encounters,
        (_, e) =>
          new Set(e.monster_ids).size > 1 &&
          e.monster_ids.every((m) => {
            const record = Object.hasOwn(monsters.monsters, m) ? monsters.monsters[m] : undefined;
            return Boolean(record?.min_hp_ascension && record.moves.some((mv) => mv.damage));
          }),
      ) ?? first(encounters, (_, e) => new Set(e.monster_ids).size > 1),
    monster: withPowers,
    beta: Object.keys(cat.BETA_DATA.cards ?? {})[0],
  };
}

function Section({ title, children, id }: { title: string; children: ReactNode; id: string }) {
  return (
    <section className="space-y-3" data-gallery-section={id}>
      <h2 className="text-lg font-semibold text-gray-200">{title}</h2>
      {children}
    </section>
  );
}

function Labelled({ caption, children }: { caption: string; children: ReactNode }) {
  return (
    <figure className="flex flex-col items-center gap-1">
      {children}
      <figcaption className="text-xs text-gray-500">{caption}</figcaption>
    </figure>
  );
}

function GalleryContent({ cat, which }: { cat: Catalogue; which: string }) {
  const names = gameNamesStore((s) => s.names);
  const enchantmentId = Object.keys(names).find((id) => id.startsWith("ENCHANTMENT.")) ?? "ENCHANTMENT.GALLERY_GLOW";
  const cards = useMemo(() => pickCards(cat, enchantmentId), [cat, enchantmentId]);
  const others = useMemo(() => pickOthers(cat), [cat]);
  const firstCard = cards[0]?.cardId ?? "CARD.GALLERY_UNKNOWN";
  return (
    <div className="space-y-8" data-gallery={which}>
      <Section title="Cards" id="cards">
        <div className="flex flex-wrap gap-4">
          {cards.map((s, i) => (
            <Labelled key={i} caption={`${s.caption} · ${s.cardId}`}>
              <CardTooltipContent cardId={s.cardId} currentUpgradeLevel={s.level} enchantment={s.enchantment} />
            </Labelled>
          ))}
          <Labelled caption="compact">
            <CardTooltipContent cardId={firstCard} size="compact" />
          </Labelled>
        </div>
      </Section>

      <Section title="Relics, potions, monsters" id="tooltip-cards">
        <div className="flex flex-wrap items-start gap-4">
          {others.relics.map((id) => (
            <RelicCard key={id} relicId={id} character="CHARACTER.IRONCLAD" />
          ))}
          {others.potions.map((id) => (
            <PotionCard key={id} potionId={id} />
          ))}
        </div>
        <div className="flex flex-wrap items-start gap-4">
          {others.encounter ? <MonsterContent monsterId={others.encounter} ascension={10} /> : null}
          {others.monster ? <MonsterContent monsterId={others.monster} /> : null}
        </div>
      </Section>

      <Section title="Chips" id="chips">
        <p className="max-w-3xl leading-7 text-gray-300">
          Played <EntityChip entityType="card" entityId={firstCard} /> with{" "}
          {others.relics[0] ? <EntityChip entityType="relic" entityId={others.relics[0]} /> : null}, drank{" "}
          {others.potions[0] ? <EntityChip entityType="potion" entityId={others.potions[0]} /> : null} against{" "}
          {others.monster ? <EntityChip entityType="monster" entityId={others.monster} /> : null}; beta{" "}
          {others.beta ? <EntityChip entityType="card" entityId={others.beta} /> : null}; unknown{" "}
          <EntityChip entityType="card" entityId="CARD.GALLERY_UNKNOWN" />{" "}
          <EntityChip entityType="relic" entityId="RELIC.GALLERY_UNKNOWN" />{" "}
          <EntityChip entityType="monster" entityId="GALLERY_UNKNOWN" />.
        </p>
      </Section>

      <Section title="Map nodes, pictures, glyphs, HP" id="small">
        <div className="flex flex-wrap gap-2">
          {Object.keys(MAP_NODE_STYLES).map((type) => (
            <NodeTypeBadge key={type} type={type} />
          ))}
        </div>
        <div className="flex flex-wrap items-center gap-4 text-gray-300">
          <CardImage cardId={firstCard} width={48} height={36} />
          <CardImage cardId="CARD.GALLERY_UNKNOWN" />
          <RelicIcon relicId={others.relics[0] ?? "RELIC.GALLERY_UNKNOWN"} character="CHARACTER.SILENT" />
          <PotionImage potionId={others.potions[0] ?? "POTION.GALLERY_UNKNOWN"} />
          <EnchantmentIcon enchantmentId={enchantmentId} />
          {["attack", "skill", "power", "status", "curse", "quest", ""].map((t) => (
            <CardTypeIcon key={t} type={t || null} size={20} />
          ))}
          <RelicGlyph />
          <EnergyGlyph />
          <StarGlyph />
          <IconRun kind="energy" count={2} />
          <IconRun kind="star" count={5} />
          <span>
            {BBCODE(
              "[gold]Gold[/gold] [blue]5[/blue] [red]Red[/red] [green]Green[/green] [purple]Purple[/purple] [energy:2]",
            )}
          </span>
        </div>
        <div className="flex flex-wrap items-center gap-6">
          <HpBar current={62} max={80} size="compact" />
          <HpBar current={31} max={50} />
          <HpBar current={15} max={50} size="md" />
          <HpBar current={0} max={0} size="md" />
          <HpBar current={12} max={70} size="inline" />
          <Skeleton className="h-4 w-24" />
        </div>
      </Section>

      {/* Hover targets in the window's four corners: their tooltips must stay inside the window. */}
      <div data-edge="top-left" className="fixed left-1 top-1 z-40">
        <CardTooltip cardId={firstCard} currentUpgradeLevel={1}>
          <span className="rounded bg-gray-700 px-1 text-xs">◤</span>
        </CardTooltip>
      </div>
      <div data-edge="top-right" className="fixed right-1 top-1 z-40">
        <PotionTooltip potionId={others.potions[1] ?? others.potions[0] ?? "POTION.GALLERY_UNKNOWN"}>
          <span className="rounded bg-gray-700 px-1 text-xs">◥</span>
        </PotionTooltip>
      </div>
      <div data-edge="bottom-left" className="fixed bottom-1 left-1 z-40">
        <MonsterTooltip monsterId={others.encounter ?? others.monster ?? ""} ascension={9}>
          <span className="rounded bg-gray-700 px-1 text-xs">◣</span>
        </MonsterTooltip>
      </div>
      <div data-edge="bottom-right" className="fixed bottom-1 right-1 z-40">
        <RelicTooltip relicId={others.relics[0] ?? "RELIC.GALLERY_UNKNOWN"} character="CHARACTER.IRONCLAD">
          <span className="rounded bg-gray-700 px-1 text-xs">◢</span>
        </RelicTooltip>
      </div>
    </div>
  );
}

const CATALOGUES: Record<string, { cat: Catalogue; label: string }> = {
  builtin: { cat: CATALOGUE, label: "built-in catalogue" },
  fixture: { cat: FIXTURE, label: "fixture catalogue" },
};

export default function GalleryPage() {
  const [params] = useSearchParams();
  const which = params.get("catalogue") === "fixture" ? "fixture" : "builtin";
  const { cat } = CATALOGUES[which]!;
  const entityCatalogue = useMemo(() => entityCatalogueOf(cat, IMAGE_SITE_ROOT), [cat]);
  return (
    <div className="space-y-6">
      <div className="flex items-center gap-4">
        <h1 className="text-xl font-semibold">Entity gallery</h1>
        {Object.entries(CATALOGUES).map(([key, { label }]) => (
          <Link
            key={key}
            to={`/gallery?catalogue=${key}`}
            className={key === which ? "text-emerald-400" : "text-gray-400"}
          >
            {label}
          </Link>
        ))}
      </div>
      <EntityCatalogueProvider catalogue={entityCatalogue}>
        <GalleryContent cat={cat} which={which} />
      </EntityCatalogueProvider>
    </div>
  );
}
