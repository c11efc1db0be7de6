// Our catalog: the standard layout views, our Text, Icon and Button, SegmentProgress, formatString.
import { Card, Column, Divider, List, Row } from '@a2ui/react/v0_9';
import { Catalog, FormatStringImplementation } from '@a2ui/web_core/v0_9';
import { BOSS_CATALOG_ID } from './input';
import { Button, Icon, SegmentProgress, Text } from './components';

export function bossCatalog() {
  return new Catalog(BOSS_CATALOG_ID, [Text, Icon, Row, Column, List, Card, Divider, Button, SegmentProgress], [FormatStringImplementation]);
}
