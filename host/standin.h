#pragma once
// Every header of the stand-in host's own machinery (the in-memory document, the builder, the
// scene files, plug-in loading and pages) includes this first. The plug-in is built against
// the SDK headers of host/include alone; a plug-in source that reaches past them stops here.
#ifndef OSTRAKE_STANDIN_HOST
#error "a stand-in host header: plug-in code sees only the SDK headers (host/include)"
#endif
