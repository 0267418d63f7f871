#pragma once
// A legacy resolver header defines DELETE as a macro; the verb keeps its documented name.
#ifdef DELETE
#undef DELETE
#endif

// The verb of a main-server request; the numbers are the documented ones.
enum class HTTPRequestType {
    GET = 0,
    POST = 1,
    GET_IMAGE = 2,
    UPLOAD = 3,
    PUT = 4,
    PATCH = 5,
    NONE = 6,
    DELETE = 7,
};
