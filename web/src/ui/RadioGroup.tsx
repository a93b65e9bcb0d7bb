export interface RadioOption<T> {
  /** The input's value attribute. */
  key: string;
  value: T;
  label: string;
}

interface RadioGroupProps<T> {
  name: string;
  options: readonly RadioOption<T>[];
  /** undefined: not known yet, nothing is checked. */
  value: T | undefined;
  onChange: (value: T) => void;
}

/** Native radio inputs (so forms and keyboard behave as the platform does), one per option. */
export function RadioGroup<T>({ name, options, value, onChange }: RadioGroupProps<T>) {
  return (
    <div role="radiogroup" className="space-y-1.5">
      {options.map((option) => (
        <label key={option.key} className="flex cursor-pointer items-center gap-2 text-sm">
          <input
            type="radio"
            name={name}
            value={option.key}
            checked={value !== undefined && value === option.value}
            onChange={() => onChange(option.value)}
            className="accent-emerald-500"
          />
          {option.label}
        </label>
      ))}
    </div>
  );
}
