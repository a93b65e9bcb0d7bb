export type TemplateVarMap = Record<string, string | number | null> | null | undefined;
export function findTemplateVarKey(map: TemplateVarMap, name: string): { key: string; rule: 1 | 2 | 3 | 4 } | null;
export function lookupTemplateVar(map: TemplateVarMap, name: string): string | number | undefined;
export function templateVariableNames(template: string | null | undefined): string[];
export function suffixOnlyVariables(
  template: string | null | undefined,
  vars: TemplateVarMap,
  upgrade: TemplateVarMap,
): { name: string; source: "vars" | "upgrade"; key: string }[];
