// The browser build's navigation back end: Recast and Detour as npm's recast-navigation ships
// them for the web, driven the way the Linux build drives them (the same tiles, cell sizes and
// filters, solid level boxes filled, one crowd). The engine reaches it through the functions of
// web/nav/navigation.js; this module only has to be loaded (and awaited) before the game starts.
import * as rn from '@recast-navigation/core';

const { Raw } = rn;
const kTileCells = 64;
const kWalkFlag = 1;
const kQueryNodes = 4096;
const kMaxPath = 256;
const kMaxCells = 4096 * 4096;

const WALKABLE = 63;  // RC_WALKABLE_AREA
const END = 2;        // DT_STRAIGHTPATH_END
const failed = (status) => (status & (1 << 31)) !== 0;

let mesh = null;     // rn.NavMesh
let query = null;    // raw dtNavMeshQuery wrapper (NavMeshQuery.raw)
let crowd = null;    // raw dtCrowd
let filter = null;   // raw dtQueryFilter
let ctx = null;

function filterOf() {
  if (!filter) {
    filter = new Raw.Module.dtQueryFilter();
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
  }
  return filter;
}

// A solid box, filled: every column it stands in gets a span from its bottom to its top. Recast
// only rasterises triangles, so the box is cut into vertical slices one cell apart (each slice is
// the polygon where the box meets the plane x = const), plus its own six faces for the top.
function boxTriangles(b, cs, maxSlopeCos, verts, tris, areas) {
  const [cx, cy, cz, hx, hy, hz, qx, qy, qz, qw] = b;
  // rotation matrix columns
  const xx = qx * qx, yy = qy * qy, zz = qz * qz, xy = qx * qy, xz = qx * qz, yz = qy * qz;
  const wx = qw * qx, wy = qw * qy, wz = qw * qz;
  const r = [
    [1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)],
    [2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)],
    [2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)],
  ];
  const h = [hx, hy, hz];
  const corner = (sx, sy, sz) => {
    const s = [sx, sy, sz];
    const p = [cx, cy, cz];
    for (let i = 0; i < 3; ++i) for (let k = 0; k < 3; ++k) p[k] += r[i][k] * h[i] * s[i];
    return p;
  };
  const c = [];
  for (let i = 0; i < 8; ++i) c.push(corner(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  let topUp = 0;
  for (let i = 0; i < 3; ++i) topUp = Math.max(topUp, Math.abs(r[i][1]));
  const topArea = topUp > maxSlopeCos ? WALKABLE : 0;
  const add = (a, bb, cc, area) => {
    const base = verts.length / 3;
    verts.push(...a, ...bb, ...cc);
    tris.push(base, base + 1, base + 2);
    areas.push(area);
  };
  // Faces (the upward-facing ones carry the top's area).
  const faces = [[0, 1, 3, 2], [4, 6, 7, 5], [0, 4, 5, 1], [2, 3, 7, 6], [0, 2, 6, 4], [1, 5, 7, 3]];
  for (const f of faces) {
    const p = f.map((i) => c[i]);
    const ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
    const vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
    const ny = uz * vx - ux * vz;
    const area = Math.abs(ny) > 1e-6 ? topArea : 0;
    add(p[0], p[1], p[2], area);
    add(p[0], p[2], p[3], area);
  }
  // Vertical slices.
  const edges = [[0, 1], [2, 3], [4, 5], [6, 7], [0, 2], [1, 3], [4, 6], [5, 7], [0, 4], [1, 5], [2, 6], [3, 7]];
  let x0 = Infinity, x1 = -Infinity;
  for (const p of c) { x0 = Math.min(x0, p[0]); x1 = Math.max(x1, p[0]); }
  for (let x = x0 + cs * 0.5; x < x1; x += cs * 0.5) {
    const pts = [];
    for (const [a, bb] of edges) {
      const pa = c[a], pb = c[bb];
      if ((pa[0] - x) * (pb[0] - x) > 0 || pa[0] === pb[0]) continue;
      const t = (x - pa[0]) / (pb[0] - pa[0]);
      pts.push([x, pa[1] + t * (pb[1] - pa[1]), pa[2] + t * (pb[2] - pa[2])]);
    }
    if (pts.length < 3) continue;
    let my = 0, mz = 0;
    for (const p of pts) { my += p[1]; mz += p[2]; }
    my /= pts.length; mz /= pts.length;
    pts.sort((p, q) => Math.atan2(p[1] - my, p[2] - mz) - Math.atan2(q[1] - my, q[2] - mz));
    for (let i = 1; i + 1 < pts.length; ++i) add(pts[0], pts[i], pts[i + 1], 0);
  }
}

function free() {
  if (crowd) Raw.Detour.freeCrowd(crowd);
  crowd = null;
  if (query) query.destroy?.();
  query = null;
  if (mesh) mesh.destroy();
  mesh = null;
}

function array(Kind, values) {
  const a = new Kind();
  a.copy(values);
  return a;
}

// Builds the tiled mesh; the number of polygons, 0 when nothing is walkable, -1 on failure.
function build(verts, tris, boxes, s) {
  free();
  ctx ??= new rn.RecastBuildContext();
  let cs = s.cellSize > 0 ? s.cellSize : 0.3;
  const ch = s.cellHeight > 0 ? s.cellHeight : 0.1;
  const lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
  const grow = (x, y, z) => {
    lo[0] = Math.min(lo[0], x); lo[1] = Math.min(lo[1], y); lo[2] = Math.min(lo[2], z);
    hi[0] = Math.max(hi[0], x); hi[1] = Math.max(hi[1], y); hi[2] = Math.max(hi[2], z);
  };
  for (let i = 0; i < verts.length; i += 3) grow(verts[i], verts[i + 1], verts[i + 2]);
  // The boxes as triangles, appended to the level's own.
  const allVerts = Array.from(verts), allTris = Array.from(tris), areas = [];
  const boxAreas = [];
  const maxSlopeCos = Math.cos((s.agentMaxSlope * Math.PI) / 180);
  const boxVerts = [], boxTris = [];
  for (let i = 0; i < boxes.length; i += 10) boxTriangles(boxes.subarray(i, i + 10), cs, maxSlopeCos, boxVerts, boxTris, boxAreas);
  for (let i = 0; i < boxVerts.length; i += 3) grow(boxVerts[i], boxVerts[i + 1], boxVerts[i + 2]);
  hi[1] += s.agentHeight;
  const grid = (size) => [Math.floor((hi[0] - lo[0]) / size + 0.5), Math.floor((hi[2] - lo[2]) / size + 0.5)];
  let [width, height] = grid(cs);
  if (width * height > kMaxCells) {
    cs = cs * Math.sqrt((width * height) / kMaxCells) * 1.01;
    [width, height] = grid(cs);
  }
  const walkableHeight = Math.ceil(s.agentHeight / ch);
  const walkableClimb = Math.floor(s.agentMaxClimb / ch);
  const walkableRadius = Math.ceil(s.agentRadius / cs);
  const regionCells = Math.floor(s.minRegionSize / cs);
  const cfg = {
    cs, ch, walkableSlopeAngle: s.agentMaxSlope, walkableHeight, walkableClimb, walkableRadius,
    maxEdgeLen: Math.floor(s.maxEdgeLength / cs), maxSimplificationError: 1.3,
    minRegionArea: regionCells * regionCells, mergeRegionArea: 400, maxVertsPerPoly: 6,
    detailSampleDist: cs * 6, detailSampleMaxError: ch, tileSize: kTileCells, borderSize: walkableRadius + 3,
  };
  const nLevelTris = allTris.length / 3;
  const base = allVerts.length / 3;
  for (const v of boxVerts) allVerts.push(v);
  for (const t of boxTris) allTris.push(t + base);
  const nv = allVerts.length / 3, nt = allTris.length / 3;
  const vArr = array(rn.VerticesArray, allVerts);
  const tArr = array(rn.TrianglesArray, allTris);
  const levelAreas = new rn.TriangleAreasArray();
  levelAreas.resize(nt);
  // Slopes mark the level's triangles; the boxes' areas were worked out above.
  rn.markWalkableTriangles(ctx, cfg.walkableSlopeAngle, vArr, nv, tArr, nLevelTris, levelAreas);
  const view = levelAreas.getHeapView();
  for (let i = 0; i < boxAreas.length; ++i) view[nLevelTris + i] = boxAreas[i];
  for (let i = 0; i < nt; ++i) areas.push(view[i]);
  const tArea = array(rn.TriangleAreasArray, areas);

  const tilesX = Math.max(1, Math.floor((width + kTileCells - 1) / kTileCells));
  const tilesZ = Math.max(1, Math.floor((height + kTileCells - 1) / kTileCells));
  const tileWorld = kTileCells * cs;
  const tiles = [];
  let polygons = 0, maxPolys = 1, fail = false;
  for (let tz = 0; tz < tilesZ && !fail; ++tz)
    for (let tx = 0; tx < tilesX && !fail; ++tx) {
      const t = buildTile(cfg, lo, hi, tx, tz, tileWorld, vArr, nv, tArr, tArea, nt);
      if (t === null) fail = true;
      else if (t) { tiles.push(t); polygons += t.polys; maxPolys = Math.max(maxPolys, t.polys); }
    }
  vArr.destroy(); tArr.destroy(); tArea.destroy(); levelAreas.destroy();
  if (fail) { for (const t of tiles) t.data.destroy(); return -1; }
  if (polygons === 0) return 0;
  const ilog2 = (v) => Math.floor(Math.log2(v));
  const pow2 = (v) => { let p = 1; while (p < v) p *= 2; return p; };
  const tileBits = Math.max(1, ilog2(pow2(tilesX * tilesZ)));
  const polyBits = Math.max(1, ilog2(pow2(maxPolys)));
  if (tileBits + polyBits > 22) { for (const t of tiles) t.data.destroy(); return -2; }
  mesh = new rn.NavMesh();
  const params = rn.NavMeshParams.create({
    orig: { x: lo[0], y: lo[1], z: lo[2] }, tileWidth: tileWorld, tileHeight: tileWorld,
    maxTiles: 1 << tileBits, maxPolys: 1 << polyBits,
  });
  if (!mesh.initTiled(params)) { free(); return -1; }
  for (const t of tiles) {
    const r = mesh.addTile(t.data, rn.Detour.DT_TILE_FREE_DATA, 0);
    if (failed(r.status)) t.data.destroy();
  }
  const q = new rn.NavMeshQuery(mesh, { maxNodes: kQueryNodes });
  query = q.raw;
  return polygons;
}

// One tile through Recast's pipeline; null on failure, false when it is empty.
function buildTile(c, lo, hi, tx, tz, tileWorld, vArr, nv, tArr, tArea, nt) {
  const pad = c.borderSize * c.cs;
  const bmin = [lo[0] + tx * tileWorld - pad, lo[1], lo[2] + tz * tileWorld - pad];
  const bmax = [lo[0] + (tx + 1) * tileWorld + pad, hi[1], lo[2] + (tz + 1) * tileWorld + pad];
  const size = c.tileSize + 2 * c.borderSize;
  const parts = [];
  const done = (v) => { for (const [f, p] of parts) f(p); return v; };
  const hf = rn.allocHeightfield();
  parts.push([rn.freeHeightfield, hf]);
  if (!rn.createHeightfield(ctx, hf, size, size, bmin, bmax, c.cs, c.ch)) return done(null);
  if (nt > 0 && !rn.rasterizeTriangles(ctx, vArr, nv, tArr, tArea, nt, hf, c.walkableClimb)) return done(null);
  rn.filterLowHangingWalkableObstacles(ctx, c.walkableClimb, hf);
  rn.filterLedgeSpans(ctx, c.walkableHeight, c.walkableClimb, hf);
  rn.filterWalkableLowHeightSpans(ctx, c.walkableHeight, hf);
  const chf = rn.allocCompactHeightfield();
  parts.push([rn.freeCompactHeightfield, chf]);
  if (!rn.buildCompactHeightfield(ctx, c.walkableHeight, c.walkableClimb, hf, chf)) return done(null);
  if (chf.spanCount() === 0) return done(false);
  if (!rn.erodeWalkableArea(ctx, c.walkableRadius, chf)) return done(null);
  if (!rn.buildRegionsMonotone(ctx, chf, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return done(null);
  const cset = rn.allocContourSet();
  parts.push([rn.freeContourSet, cset]);
  if (!rn.buildContours(ctx, chf, c.maxSimplificationError, c.maxEdgeLen, cset, 1)) return done(null);
  if (cset.nconts() === 0) return done(false);
  const pmesh = rn.allocPolyMesh();
  parts.push([rn.freePolyMesh, pmesh]);
  if (!rn.buildPolyMesh(ctx, cset, c.maxVertsPerPoly, pmesh)) return done(null);
  const dmesh = rn.allocPolyMeshDetail();
  parts.push([rn.freePolyMeshDetail, dmesh]);
  if (!rn.buildPolyMeshDetail(ctx, pmesh, chf, c.detailSampleDist, c.detailSampleMaxError, dmesh)) return done(null);
  const npolys = pmesh.npolys();
  if (npolys === 0) return done(false);
  for (let i = 0; i < npolys; ++i) pmesh.setFlags(i, pmesh.areas(i) === WALKABLE ? kWalkFlag : 0);
  const p = new rn.NavMeshCreateParams();
  p.setPolyMeshCreateParams(pmesh);
  p.setPolyMeshDetailCreateParams(dmesh);
  p.setWalkableHeight(c.walkableHeight * c.ch);
  p.setWalkableRadius(c.walkableRadius * c.cs);
  p.setWalkableClimb(c.walkableClimb * c.ch);
  p.setCellSize(c.cs);
  p.setCellHeight(c.ch);
  p.setBuildBvTree(true);
  p.setTileX(tx);
  p.setTileY(tz);
  const r = rn.createNavMeshData(p);
  if (!r.success) return done(null);
  return done({ data: r.navMeshData, polys: npolys });
}

function makeCrowd(capacity, maxAgentRadius) {
  if (crowd) Raw.Detour.freeCrowd(crowd);
  crowd = Raw.Detour.allocCrowd();
  if (!crowd.init(capacity, maxAgentRadius, mesh.raw.getNavMesh())) {
    Raw.Detour.freeCrowd(crowd);
    crowd = null;
    return false;
  }
  const divs = [5, 5, 7, 7], rings = [2, 2, 2, 3], depth = [1, 2, 3, 3];
  for (let i = 0; i < 4; ++i) {
    const p = crowd.getObstacleAvoidanceParams(i);
    p.velBias = 0.5;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    crowd.setObstacleAvoidanceParams(i, p);
  }
  const f = crowd.getEditableFilter(0);
  f.setIncludeFlags(kWalkFlag);
  f.setExcludeFlags(0);
  return true;
}

const v3 = (a, i = 0) => [a[i], a[i + 1], a[i + 2]];

// The nearest polygon to p within the half extents; its reference (0: none), the point into out.
function nearest(p, ext, out) {
  if (!query) return 0;
  const ref = new Raw.UnsignedIntRef();
  const pt = new Raw.Vec3();
  const over = new Raw.BoolRef();
  const status = query.findNearestPoly(p, ext, filterOf(), ref, pt, over);
  const r = failed(status) ? 0 : ref.value;
  out[0] = pt.x; out[1] = pt.y; out[2] = pt.z;
  Raw.destroy(ref); Raw.destroy(pt); Raw.destroy(over);
  return r;
}

// The straight path between two mesh points; its corners into out (3 floats each), their count
// (negative when the path only gets near: partial), 0 when there is none.
function path(startRef, start, endRef, end, out, maxCorners) {
  if (!query) return 0;
  const polys = new rn.UnsignedIntArray();
  polys.resize(kMaxPath);
  const status = query.findPath(startRef, endRef, start, end, filterOf(), polys.raw, kMaxPath);
  const n = polys.raw.size;
  if (failed(status) || n === 0) { polys.destroy(); return 0; }
  const last = polys.get(n - 1);
  const partial = last !== endRef;
  let target = end;
  if (partial) {
    const c = new Raw.Vec3();
    const over = new Raw.BoolRef();
    query.closestPointOnPoly(last, end, c, over);
    target = [c.x, c.y, c.z];
    Raw.destroy(c); Raw.destroy(over);
  }
  const straight = new rn.FloatArray(); straight.resize(maxCorners * 3);
  const flags = new rn.UnsignedCharArray(); flags.resize(maxCorners);
  const refs = new rn.UnsignedIntArray(); refs.resize(maxCorners);
  const count = new Raw.IntRef();
  const st = query.findStraightPath(start, target, polys.raw, straight.raw, flags.raw, refs.raw, count, maxCorners, 0);
  let k = failed(st) ? 0 : count.value;
  const view = straight.getHeapView();
  for (let i = 0; i < k * 3; ++i) out[i] = view[i];
  polys.destroy(); straight.destroy(); flags.destroy(); refs.destroy(); Raw.destroy(count);
  return partial ? -k : k;
}

function agentParams(a) {
  // a: radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange,
  // separationWeight, updateFlags, obstacleAvoidanceType
  const p = new Raw.Module.dtCrowdAgentParams();
  p.radius = a[0]; p.height = a[1]; p.maxAcceleration = a[2]; p.maxSpeed = a[3];
  p.collisionQueryRange = a[4]; p.pathOptimizationRange = a[5]; p.separationWeight = a[6];
  p.updateFlags = a[7]; p.obstacleAvoidanceType = a[8]; p.queryFilterType = 0; p.userData = 0;
  return p;
}

const nav = {
  build, free, makeCrowd, nearest, path,
  hasCrowd: () => crowd !== null,
  add(pos, params) {
    const p = agentParams(params);
    const i = crowd.addAgent(pos, p);
    Raw.destroy(p);
    return i;
  },
  remove(i) { crowd.removeAgent(i); },
  setParams(i, params) {
    const p = agentParams(params);
    crowd.updateAgentParameters(i, p);
    Raw.destroy(p);
  },
  request(i, ref, pos) { return crowd.requestMoveTarget(i, ref, pos); },
  reset(i) { crowd.resetMoveTarget(i); },
  update(dt) { crowd.update(dt, null); },
  // npos 3, vel 3, targetState, ncorners, corner distance (Infinity when the corners do not
  // reach the end), target 3.
  read(i, out) {
    const ag = crowd.getAgent(i);
    out[0] = ag.get_npos(0); out[1] = ag.get_npos(1); out[2] = ag.get_npos(2);
    out[3] = ag.get_vel(0); out[4] = ag.get_vel(1); out[5] = ag.get_vel(2);
    out[6] = ag.targetState;
    const n = ag.ncorners;
    out[7] = n;
    let d;
    if (n === 0) {
      d = Math.hypot(ag.get_targetPos(0) - out[0], ag.get_targetPos(1) - out[1], ag.get_targetPos(2) - out[2]);
    } else if (!(ag.get_cornerFlags(n - 1) & END)) {
      d = Infinity;
    } else {
      let px = out[0], py = out[1], pz = out[2];
      d = 0;
      for (let k = 0; k < n; ++k) {
        const x = ag.get_cornerVerts(k * 3), y = ag.get_cornerVerts(k * 3 + 1), z = ag.get_cornerVerts(k * 3 + 2);
        d += Math.hypot(x - px, y - py, z - pz);
        px = x; py = y; pz = z;
      }
    }
    out[8] = d;
    out[9] = ag.get_targetPos(0); out[10] = ag.get_targetPos(1); out[11] = ag.get_targetPos(2);
  },
  // Slides the agent along the mesh towards pos (not through walls); false when it is off it.
  slide(i, pos, out) {
    const ag = crowd.getEditableAgent(i);
    const from = [ag.get_npos(0), ag.get_npos(1), ag.get_npos(2)];
    const at = new Float32Array(3);
    const ref = nearest(from, [0.5, 1, 0.5], at);
    if (!ref) return false;
    const res = new Raw.Vec3();
    const visited = new rn.UnsignedIntArray();
    const st = query.moveAlongSurface(ref, from, pos, filterOf(), res, visited.raw, 16);
    visited.destroy();
    if (failed(st)) { Raw.destroy(res); return false; }
    out[0] = res.x; out[1] = res.y; out[2] = res.z;
    ag.set_npos(0, res.x); ag.set_npos(1, res.y); ag.set_npos(2, res.z);
    Raw.destroy(res);
    return true;
  },
  v3,
};

// Loads recast-navigation and puts the back end where the game looks for it.
export async function initNavigation(wasmFactory) {
  await rn.init(wasmFactory);
  globalThis.OutpostNav = nav;
  return nav;
}
