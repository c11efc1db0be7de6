// The task area's pure layer, for other areas (the chat's plan card). Screens load through React.lazy only.
export * from './model/record';
export * from './model/vocabulary';
export * from './model/order';
export * from './model/planOverview';
export * from './model/operations';
