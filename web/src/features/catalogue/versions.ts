// The version rules live in common/ so that presentation components can use them too.
export * from "../../common/versions";
