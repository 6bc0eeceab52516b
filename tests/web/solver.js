// The taps that solve a level, worked out from a scene dump of its board the
// way the native tests' LevelSolver does from the level itself: a path of
// tiles from the source (entered from above) to the drain (left below), each
// straight tile crossed straight and each bend turned, then for each tile on
// it the quarter turns (taps, counter-clockwise) that open the two sides the
// path uses. The sides and angles are game/rules/TileRules.h's.
const LEFT = 1, RIGHT = 2, UP = 4, DOWN = 8;
const OPPOSITE = { [LEFT]: RIGHT, [RIGHT]: LEFT, [UP]: DOWN, [DOWN]: UP };
const STEP = { [LEFT]: [-1, 0], [RIGHT]: [1, 0], [UP]: [0, 1], [DOWN]: [0, -1] };  // row 0 is the drain's

function openSides(kind, angle) {
  const quarter = Math.round((((angle % 360) + 360) % 360) / 90) % 4;
  if (kind === 'LINE') return quarter % 2 === 0 ? LEFT | RIGHT : UP | DOWN;
  return [LEFT | DOWN, DOWN | RIGHT, RIGHT | UP, UP | LEFT][quarter];
}

// The board's tiles by "dx,dy": { dx, dy, kind, angle, first, last, rect }.
function readTiles(dump) {
  const tiles = new Map();
  for (const o of dump.objects) if ('dx' in o && o.active) tiles.set(`${o.dx},${o.dy}`, o);
  return tiles;
}

// [{ tile, taps }] along the path, source first; throws when there is none.
function solve(dump) {
  const tiles = readTiles(dump);
  const source = [...tiles.values()].find(t => t.first);
  if (!source) throw new Error('solver: the dump holds no source tile');
  const path = [];
  const visited = new Set();
  const walk = (tile, entry) => {
    const key = `${tile.dx},${tile.dy}`;
    if (visited.has(key)) return false;
    visited.add(key);
    const exits = tile.kind === 'LINE' ? [OPPOSITE[entry]] : entry & (LEFT | RIGHT) ? [UP, DOWN] : [LEFT, RIGHT];
    for (const exit of exits) {
      path.push({ tile, sides: entry | exit });
      if (tile.last && exit === DOWN) return true;
      const [sx, sy] = STEP[exit];
      const next = tiles.get(`${tile.dx + sx},${tile.dy + sy}`);
      if (next && walk(next, OPPOSITE[exit])) return true;
      path.pop();
    }
    visited.delete(key);
    return false;
  };
  if (!walk(source, UP)) throw new Error('solver: no path of tiles joins the source to the drain');
  return path.map(({ tile, sides }) => {
    let taps = 0;
    while (openSides(tile.kind, tile.angle + 90 * taps) !== sides) taps++;
    return { tile, taps };
  });
}

module.exports = { solve, openSides };
