// Entity renderers of the presentation library: they read the catalogue through
// EntityCatalogueProvider and take every localized text as a prop.
export * from "./catalogueContext";
export * from "./display";
export * from "./templates";
export * from "./glyphs";
export * from "./CardDescription";
export * from "./cardData";
export * from "./pointerMode";
export * from "./HoverTooltip";
export * from "./HpBar";
export * from "./bbcode";
export * from "./rarity";
export * from "./pictures";
export * from "./tooltipCards";
export * from "./Monster";
export * from "./CardFrame";
export * from "./EntityChip";
export * from "./NodeTypeBadge";
