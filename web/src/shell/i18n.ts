// The shell's single point of contact with the translation module. Until the string
// tables exist, an instance without tables serves the English defaults given in code.
import i18next from "i18next";
import { initReactI18next } from "react-i18next";

export { useTranslation, Trans } from "react-i18next";

export const i18n = i18next.createInstance();
void i18n.use(initReactI18next).init({
  lng: "en",
  fallbackLng: "en",
  resources: {},
  initAsync: false,
  interpolation: { escapeValue: false },
});
