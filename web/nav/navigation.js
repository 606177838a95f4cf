// The engine's navigation calls into the browser's navigation back end (web/page/navigation.mjs,
// which the page or the node runner loads before the game starts). Vectors travel as 3 floats
// in the game's memory.
mergeInto(LibraryManager.library, {
  $navOf: function () {
    const nav = globalThis.OutpostNav;
    if (!nav) throw new Error('the navigation back end (navigation.mjs) was not loaded before the game');
    return nav;
  },
  $navVec: function (ptr) {
    const i = ptr >> 2;
    return [HEAPF32[i], HEAPF32[i + 1], HEAPF32[i + 2]];
  },

  outpost_nav_build__deps: ['$navOf'],
  outpost_nav_build: function (verts, nv, tris, nt, boxes, nb, settings) {
    const s = HEAPF32.subarray(settings >> 2, (settings >> 2) + 8);
    return navOf().build(HEAPF32.subarray(verts >> 2, (verts >> 2) + nv * 3),
                         HEAPU32.subarray(tris >> 2, (tris >> 2) + nt * 3),
                         HEAPF32.subarray(boxes >> 2, (boxes >> 2) + nb * 10),
                         {cellSize: s[0], cellHeight: s[1], agentHeight: s[2], agentRadius: s[3],
                          agentMaxClimb: s[4], agentMaxSlope: s[5], minRegionSize: s[6], maxEdgeLength: s[7]});
  },
  outpost_nav_free__deps: ['$navOf'],
  outpost_nav_free: function () { navOf().free(); },
  outpost_nav_make_crowd__deps: ['$navOf'],
  outpost_nav_make_crowd: function (capacity, radius) { return navOf().makeCrowd(capacity, radius) ? 1 : 0; },
  outpost_nav_nearest__deps: ['$navOf', '$navVec'],
  outpost_nav_nearest: function (p, ext, out) {
    return navOf().nearest(navVec(p), navVec(ext), HEAPF32.subarray(out >> 2, (out >> 2) + 3));
  },
  outpost_nav_path__deps: ['$navOf', '$navVec'],
  outpost_nav_path: function (startRef, start, endRef, end, out, maxCorners) {
    return navOf().path(startRef >>> 0, navVec(start), endRef >>> 0, navVec(end),
                        HEAPF32.subarray(out >> 2, (out >> 2) + maxCorners * 3), maxCorners);
  },
  outpost_nav_add__deps: ['$navOf', '$navVec'],
  outpost_nav_add: function (pos, params) {
    return navOf().add(navVec(pos), HEAPF32.subarray(params >> 2, (params >> 2) + 9));
  },
  outpost_nav_remove__deps: ['$navOf'],
  outpost_nav_remove: function (i) { navOf().remove(i); },
  outpost_nav_set_params__deps: ['$navOf'],
  outpost_nav_set_params: function (i, params) {
    navOf().setParams(i, HEAPF32.subarray(params >> 2, (params >> 2) + 9));
  },
  outpost_nav_request__deps: ['$navOf', '$navVec'],
  outpost_nav_request: function (i, ref, pos) { return navOf().request(i, ref >>> 0, navVec(pos)) ? 1 : 0; },
  outpost_nav_reset__deps: ['$navOf'],
  outpost_nav_reset: function (i) { navOf().reset(i); },
  outpost_nav_update__deps: ['$navOf'],
  outpost_nav_update: function (dt) { navOf().update(dt); },
  outpost_nav_read__deps: ['$navOf'],
  outpost_nav_read: function (i, out) { navOf().read(i, HEAPF32.subarray(out >> 2, (out >> 2) + 12)); },
  outpost_nav_slide__deps: ['$navOf', '$navVec'],
  outpost_nav_slide: function (i, pos, out) {
    return navOf().slide(i, navVec(pos), HEAPF32.subarray(out >> 2, (out >> 2) + 3)) ? 1 : 0;
  },
});
