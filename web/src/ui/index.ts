// Presentation controls shared by every page: texts arrive translated, effects leave
// through callbacks.
export { ScrollArea } from "./ScrollArea";
export { ChartCard } from "./ChartCard";
export { FilterSection, FilterSelect, RangeFilter, ToggleButtonGroup, ToggleChipRow } from "./filters";
export type { ToggleOption } from "./filters";
export { Skeleton } from "./Skeleton";
export { Button, buttonClass, type ButtonSize, type ButtonVariant } from "./Button";
export { Card } from "./Card";
export { Dialog } from "./Dialog";
export { Progress } from "./Progress";
export {
  ACHIEVEMENT_TIERS,
  ACHIEVEMENT_TIER_STYLES,
  AchievementCard,
  TIER_BAR_COLORS,
  unlockRate,
  type AchievementCardLabels,
  type AchievementCardProps,
  type AchievementProgress,
  type AchievementTier,
  type TierStyle,
  type TitleGlobalStats,
} from "./AchievementCard";
export { RadioGroup, type RadioOption } from "./RadioGroup";
export { BlueskyIcon, DiscordIcon, GithubIcon, GoogleIcon, TwitchIcon, YoutubeIcon } from "./brandIcons";
export { OtpInput, type OtpInputProps } from "./OtpInput";
export {
  AUTH_FORM_LABEL_KEYS,
  AuthForm,
  type AuthAnswer,
  type AuthFormLabels,
  type AuthFormProps,
  type AuthMode,
  type OAuthProviderName,
  type OtpType,
} from "./AuthForm";
export * from "./entities";
export { SortableHeader, type SortDirection } from "./SortableHeader";
export { RunListSkeleton } from "./RunListSkeleton";
export { StatCard } from "./StatCard";
export { TabBar, type TabBarProps } from "./TabBar";
export { CharacterPicker, type CharacterPickerOption } from "./CharacterPicker";
export { ToggleButton } from "./ToggleButton";
export { Switch } from "./Switch";
export { SearchInput } from "./SearchInput";
export * from "./runDetail";
export { ChoiceCards, type ChoiceCard, type ChoiceTone } from "./ChoiceCards";
export * from "./notes";
