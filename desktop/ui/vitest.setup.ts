import { configure } from '@testing-library/react';

// findBy and waitFor wait for work behind workers, inflating and hashing, which a loaded machine
// slows down well past the library's one-second default.
configure({ asyncUtilTimeout: 10_000 });
