import { render, screen } from "@testing-library/react";

test("renders", () => {
  render(<p>Varn</p>);
  expect(screen.getByText("Varn")).toBeInTheDocument();
});
