// The card drawn as the game draws it: one SVG per card, definitions named per instance.
import { useId, useState, type ReactNode } from "react";
import { useEntityCatalogue } from "./catalogueContext";
import { CardDescription, CARD_FONT } from "./CardDescription";
import { buildCardData, type CardData, type CardDataInput } from "./cardData";
import { HoverTooltip } from "./HoverTooltip";
import { preloadImages } from "./pictures";
import { pick } from "./rarity";

export const CARD_TYPE_COLORS: Readonly<Record<string, string>> = Object.freeze({
  attack: "#f87171",
  skill: "#38bdf8",
  power: "#fbbf24",
  status: "#9ca3af",
  curse: "#c084fc",
  quest: "#fb923c",
});
const OTHER_TYPE_COLOR = "#6b7280";

export const CARD_SIZES = { normal: { width: 250, height: 350 }, compact: { width: 150, height: 210 } } as const;
export type CardSize = keyof typeof CARD_SIZES;

export interface FrameStyle {
  glowStd: number;
  glowOpacity: number;
  frameWidth: number;
  hlOpacity: number;
}

export const RARITY_FRAME_STYLES: Readonly<Record<string, FrameStyle>> = Object.freeze({
  common: { glowStd: 2, glowOpacity: 0.2, frameWidth: 3.5, hlOpacity: 0.25 },
  uncommon: { glowStd: 3, glowOpacity: 0.35, frameWidth: 4, hlOpacity: 0.35 },
  rare: { glowStd: 5, glowOpacity: 0.5, frameWidth: 4.5, hlOpacity: 0.45 },
  basic: { glowStd: 1.5, glowOpacity: 0.15, frameWidth: 3, hlOpacity: 0.2 },
});

export const RARITY_BANNER_STYLES: Readonly<Record<string, { fill: string; stroke: string }>> = Object.freeze({
  common: { fill: "#4b5563", stroke: "#6b7280" },
  basic: { fill: "#4b5563", stroke: "#6b7280" },
  uncommon: { fill: "#475a80", stroke: "#6b8abf" },
  rare: { fill: "#7c5a20", stroke: "#d4a84b" },
});

const ART = { x: 30, y: 72, w: 190, h: 140 };
const BODY = { x: 5, y: 5, width: 240, height: 340, rx: 12 };

function ArtSlot({
  type,
  fullArt,
  image,
  ids,
  accent,
  onError,
}: {
  type: string | null;
  fullArt: boolean;
  image: string | null;
  ids: Ids;
  accent: string;
  onError: () => void;
}) {
  if (fullArt) {
    return (
      <g data-art="full">
        {image ? (
          <image
            href={image}
            x={5}
            y={5}
            width={240}
            height={340}
            preserveAspectRatio="xMidYMid slice"
            clipPath={`url(#${ids.body})`}
            onError={onError}
          />
        ) : (
          <rect {...BODY} fill="#1f2937" />
        )}
        <rect {...BODY} fill={`url(#${ids.shade})`} />
      </g>
    );
  }
  let shape: ReactNode;
  if (type === "attack") shape = <polygon points="30,72 220,72 220,185 125,212 30,185" />;
  else if (type === "power") shape = <path d="M30,72 L220,72 L220,185 A95,27 0 0 1 30,185 Z" />;
  else shape = <rect x={ART.x} y={ART.y} width={ART.w} height={ART.h} rx={6} />;
  return (
    <g data-art={type === "attack" || type === "power" ? type : "rect"}>
      <clipPath id={ids.art}>{shape}</clipPath>
      {image ? (
        <>
          <image
            href={image}
            x={ART.x}
            y={ART.y}
            width={ART.w}
            height={ART.h}
            preserveAspectRatio="xMidYMid slice"
            clipPath={`url(#${ids.art})`}
            onError={onError}
          />
          <rect
            x={ART.x}
            y={ART.y}
            width={ART.w}
            height={ART.h}
            fill={`url(#${ids.vignette})`}
            clipPath={`url(#${ids.art})`}
          />
        </>
      ) : (
        <g fill="#1f2937">{shape}</g>
      )}
      <g fill="none" stroke={`${accent}50`} strokeWidth={1.5}>
        {shape}
      </g>
    </g>
  );
}

type Ids = Record<"body" | "bevel" | "shade" | "art" | "vignette" | "orb" | "glow" | "shadow", string>;

function SparkleWand({ size = 14 }: { size?: number }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="#c4b5fd"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      data-fallback="enchantment"
      aria-hidden
    >
      <path d="m21.6 2.4-1.2-1.2L2.4 19.2l1.2 1.2zM14 7l3 3M5 6v4M19 14v4M10 2v2M7 8H3M21 16h-4M11 3H9" />
    </svg>
  );
}

function EnchantmentBadge({ id, name }: { id: string; name: string | null }) {
  const cat = useEntityCatalogue();
  const [failed, setFailed] = useState(false);
  const url = cat.enchantmentImageUrl(id);
  return (
    <foreignObject x={30} y={7} width={210} height={24}>
      <div style={{ display: "flex", justifyContent: "flex-end", width: "100%" }}>
        <div
          data-enchantment-badge
          style={{
            display: "flex",
            alignItems: "center",
            gap: 3,
            maxWidth: "100%",
            padding: "3px 6px",
            borderRadius: 5,
            background: "rgba(139,92,246,0.35)",
            border: "1px solid rgba(139,92,246,0.6)",
          }}
        >
          {url && !failed ? (
            <img src={url} alt="" width={14} height={14} onError={() => setFailed(true)} />
          ) : (
            <SparkleWand />
          )}
          <span
            style={{
              color: "#c4b5fd",
              fontSize: 9,
              fontWeight: 600,
              whiteSpace: "nowrap",
              overflow: "hidden",
              textOverflow: "ellipsis",
              fontFamily: CARD_FONT,
            }}
          >
            {name}
          </span>
        </div>
      </div>
    </foreignObject>
  );
}

export function CardFrame({
  cardId,
  data,
  enchantment = null,
  size = "normal",
  typeLabel,
}: {
  cardId: string;
  buildId?: string | null;
  data: CardData;
  enchantment?: { id: string } | null;
  size?: CardSize | string;
  typeLabel?: string;
}) {
  const cat = useEntityCatalogue();
  const uid = useId().replace(/[^A-Za-z0-9_-]/g, "");
  const ids = Object.fromEntries(
    ["body", "bevel", "shade", "art", "vignette", "orb", "glow", "shadow"].map((k) => [k, `card-${uid}-${k}`]),
  ) as Ids;
  const { width, height } = Object.hasOwn(CARD_SIZES, size) ? CARD_SIZES[size as CardSize] : CARD_SIZES.normal;
  const accent = pick(CARD_TYPE_COLORS, data.type, OTHER_TYPE_COLOR);
  const rarity = pick(RARITY_FRAME_STYLES, data.rarity, RARITY_FRAME_STYLES.common!);
  const banner = pick(RARITY_BANNER_STYLES, data.rarity, RARITY_BANNER_STYLES.common!);
  const hero = data.heroColor;
  const [artFailed, setArtFailed] = useState(false);
  const url = cat.cardImageUrl(cardId, data.typeVariant);
  const image = url && !artFailed ? url : null;
  const upgraded = data.upgradeLevel > 0;
  const typeLine = typeLabel || data.type || "";
  const text = { fontFamily: CARD_FONT, filter: `url(#${ids.shadow})` };
  return (
    <div className="relative shrink-0" style={{ width, height }} data-card-preview={cardId}>
      <div
        className="absolute"
        style={{
          inset: Math.round((5 * width) / 250),
          borderRadius: Math.round((12 * width) / 250),
          backdropFilter: "blur(12px)",
        }}
      />
      <svg
        width={width}
        height={height}
        viewBox="0 0 250 350"
        overflow="visible"
        className="relative"
        role="img"
        aria-label={data.name}
      >
        <defs>
          <clipPath id={ids.body}>
            <rect {...BODY} />
          </clipPath>
          <filter id={ids.bevel} x="-20%" y="-20%" width="140%" height="140%">
            <feGaussianBlur in="SourceAlpha" stdDeviation={rarity.glowStd} result="blur" />
            <feFlood floodColor={accent} floodOpacity={rarity.glowOpacity} />
            <feComposite in2="blur" operator="in" result="glow" />
            <feOffset in="SourceAlpha" dx={1.5} dy={1.5} result="hlOff" />
            <feFlood floodColor="#ffffff" floodOpacity={rarity.hlOpacity} />
            <feComposite in2="hlOff" operator="in" />
            <feComposite in2="SourceAlpha" operator="in" result="highlight" />
            <feOffset in="SourceAlpha" dx={-1.5} dy={-1.5} result="shOff" />
            <feFlood floodColor="#000000" floodOpacity={0.6} />
            <feComposite in2="shOff" operator="in" />
            <feComposite in2="SourceAlpha" operator="in" result="shade" />
            <feMerge>
              <feMergeNode in="glow" />
              <feMergeNode in="shade" />
              <feMergeNode in="SourceGraphic" />
              <feMergeNode in="highlight" />
            </feMerge>
          </filter>
          <linearGradient id={ids.shade} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#000" stopOpacity={0} />
            <stop offset="45%" stopColor="#000" stopOpacity={0.05} />
            <stop offset="100%" stopColor="#000" stopOpacity={0.75} />
          </linearGradient>
          <radialGradient id={ids.vignette}>
            <stop offset="60%" stopColor="#000" stopOpacity={0} />
            <stop offset="100%" stopColor="#000" stopOpacity={0.4} />
          </radialGradient>
          <radialGradient id={ids.orb} cx="40%" cy="35%" r="60%">
            <stop offset="0%" stopColor={`${hero}ee`} />
            <stop offset="70%" stopColor={hero} />
            <stop offset="100%" stopColor={`${hero}88`} />
          </radialGradient>
          <filter id={ids.glow} x="-50%" y="-50%" width="200%" height="200%">
            <feGaussianBlur in="SourceGraphic" stdDeviation={3} result="b" />
            <feMerge>
              <feMergeNode in="b" />
              <feMergeNode in="SourceGraphic" />
            </feMerge>
          </filter>
          <filter id={ids.shadow} x="-20%" y="-20%" width="140%" height="160%">
            <feDropShadow dx={0} dy={1} stdDeviation={1} floodColor="#000" floodOpacity={0.8} />
          </filter>
        </defs>

        <rect {...BODY} fill="#000" fillOpacity={0.82} />
        <rect {...BODY} fill={`${accent}10`} />
        <rect
          {...BODY}
          fill="none"
          stroke={hero}
          strokeWidth={rarity.frameWidth}
          filter={`url(#${ids.bevel})`}
          data-frame
        />
        <rect x={9} y={9} width={232} height={332} rx={10} fill="none" stroke={`${hero}30`} strokeWidth={1} />

        <ArtSlot
          type={data.type}
          fullArt={data.fullArt}
          image={image}
          ids={ids}
          accent={accent}
          onError={() => setArtFailed(true)}
        />

        <g data-banner>
          <polygon points="18,44 232,44 222,58 232,72 18,72 28,58" fill="#000" fillOpacity={0.3} />
          <polygon
            points="18,42 232,42 222,56 232,70 18,70 28,56"
            fill={banner.fill}
            stroke={banner.stroke}
            strokeWidth={1}
          />
          <line x1={28} y1={44} x2={22} y2={56} stroke="#fff" strokeOpacity={0.1} />
          <line x1={222} y1={44} x2={228} y2={56} stroke="#fff" strokeOpacity={0.1} />
        </g>
        <text
          x={125}
          y={60}
          textAnchor="middle"
          fontSize={14}
          fontWeight={700}
          fill={upgraded ? "#34d399" : "#fff"}
          style={text}
          data-card-name
        >
          {upgraded ? `${data.name}+` : data.name}
        </text>

        {data.cost !== null && data.cost !== -1 ? (
          <g filter={`url(#${ids.glow})`} data-cost-orb>
            <circle cx={5} cy={5} r={19} fill="none" stroke={`${hero}40`} strokeWidth={2} />
            <circle cx={5} cy={5} r={17} fill={`url(#${ids.orb})`} stroke={`${hero}90`} strokeWidth={1.5} />
            <ellipse cx={6} cy={4} rx={7} ry={5} fill="#fff" fillOpacity={0.15} />
            <text x={5} y={11} textAnchor="middle" fontSize={18} fontWeight={700} fill="#fff" style={text} data-cost>
              {data.cost === "X" ? "X" : data.cost}
            </text>
            {data.starCost !== null ? (
              <g transform="translate(0 30) scale(0.8)" data-star-cost>
                <rect
                  x={-13}
                  y={-13}
                  width={26}
                  height={26}
                  rx={3}
                  transform="rotate(45)"
                  fill="#2563eb"
                  stroke="#60a5fa"
                  strokeWidth={1.5}
                />
                <text x={0} y={6} textAnchor="middle" fontSize={18} fontWeight={700} fill="#fff" style={text}>
                  {data.starCost}
                </text>
              </g>
            ) : null}
          </g>
        ) : null}

        {data.fullArt ? <rect x={20} y={215} width={210} height={120} rx={6} fill="#000" fillOpacity={0.45} /> : null}
        <text
          x={125}
          y={228}
          textAnchor="middle"
          fill="#d4a86b"
          fontSize={11}
          fontWeight={500}
          fontStyle="italic"
          style={{ fontFamily: CARD_FONT }}
          data-type-line
        >
          {typeLine}
        </text>
        {size !== "compact" && data.description ? (
          <foreignObject x={25} y={235} width={200} height={95}>
            <CardDescription
              description={data.description}
              changedRanges={data.changedRanges}
              goldKeywords={data.goldKeywords}
              heroColor={hero}
            />
          </foreignObject>
        ) : null}
        {enchantment ? <EnchantmentBadge id={enchantment.id} name={data.enchantmentName} /> : null}
      </svg>
    </div>
  );
}

export type CardPreviewProps = CardDataInput & { size?: CardSize | string; typeLabel?: string };

export function CardPreview({ size = "normal", typeLabel, ...input }: CardPreviewProps) {
  const cat = useEntityCatalogue();
  const data = buildCardData(cat, input);
  return (
    <CardFrame
      cardId={input.cardId}
      buildId={input.buildId}
      data={data}
      enchantment={input.enchantment ?? null}
      size={size}
      typeLabel={typeLabel}
    />
  );
}

/** The card picture and the enchantment picture, fetched when a hover starts. */
export function cardPictureUrls(
  cat: ReturnType<typeof useEntityCatalogue>,
  cardId: string,
  buildId?: string | null,
  enchantment?: { id: string } | null,
) {
  return [
    cat.cardImageUrl(cardId, cat.cardTypeVariants(cardId, buildId)?.[0] ?? null),
    enchantment ? cat.enchantmentImageUrl(enchantment.id) : null,
  ];
}

/**
 * Room above and left of a card in a tooltip: the cost orb and its glow stand out of the card's
 * corner, and the tooltip keeps inside the window only what it measures.
 */
export function CardOrbRoom({ children }: { children: ReactNode }) {
  return <div style={{ paddingTop: 16, paddingLeft: 16 }}>{children}</div>;
}

export function CardHoverTooltip({ children, ...props }: Omit<CardPreviewProps, "size"> & { children?: ReactNode }) {
  const cat = useEntityCatalogue();
  return (
    <HoverTooltip
      content={
        <CardOrbRoom>
          <CardPreview {...props} />
        </CardOrbRoom>
      }
      onHoverStart={() => preloadImages(cardPictureUrls(cat, props.cardId, props.buildId, props.enchantment))}
    >
      {children}
    </HoverTooltip>
  );
}
