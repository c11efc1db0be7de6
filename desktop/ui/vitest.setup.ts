import { configure } from '@testing-library/react';

// findBy and waitFor wait for work behind workers, inflating, hashing and cold lazy imports, which a loaded machine
// slows down well past the library's one-second default.
configure({ asyncUtilTimeout: 30_000 });
