// The whole component framework.
#pragma once

#include "vcl/classes.h"
#include "vcl/component.h"
#include "vcl/exceptions.h"
#include "vcl/formtext.h"
#include "vcl/hive.h"
#include "vcl/module.h"
#include "vcl/object.h"
#include "vcl/registry.h"
#include "vcl/regtext.h"
#include "vcl/set.h"
#include "vcl/streaming.h"
#include "vcl/strings.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"
