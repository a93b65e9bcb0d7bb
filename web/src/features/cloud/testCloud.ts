// Test helpers of the cloud for other features' tests (the request interception).
export { interceptCloud, json, type Route, type SeenRequest } from "./fakeCloud";
