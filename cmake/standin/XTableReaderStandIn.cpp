// Link stand-in for the table readers while their own sources are not in the
// tree: they read nothing. The build drops each half as soon as the reader's
// own source exists.
#ifdef XC_STANDIN_ANI_READER
#include "Role/Animation/XAniTableReader.h"

void XAniTableReader::Read() {}
#endif

#ifdef XC_STANDIN_TEX_READER
#include "Role/Animation/XTexTableReader.h"

void XTexTableReader::Read() {}
#endif
