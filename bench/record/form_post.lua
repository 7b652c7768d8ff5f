-- wrk script: posts the game's multipart forms. Arguments after "--": PATH and "record" or "score".
-- Each wrk thread plays its own 500 players so that rows are both created and updated.

local next_id = 0
function setup(thread)
  next_id = next_id + 1
  thread:set("id", next_id)
end

local path, mode, count
local boundary = "archeryBenchBoundary7MA4YWxk"

function init(args)
  path = args[1]
  mode = args[2]
  count = 0
  math.randomseed(id * 7919)
end

local function form(fields)
  local parts = {}
  for _, field in ipairs(fields) do
    parts[#parts + 1] = "--" .. boundary .. "\r\n" ..
      'Content-Disposition: form-data; name="' .. field[1] .. '"\r\n\r\n' .. field[2] .. "\r\n"
  end
  parts[#parts + 1] = "--" .. boundary .. "--\r\n"
  return table.concat(parts)
end

local headers = { ["Content-Type"] = "multipart/form-data; boundary=" .. boundary }

function request()
  count = count + 1
  local name = string.format("player-%d-%d", id, count % 500)
  local body
  if mode == "record" then
    body = form({ { "Game", "Archery" }, { "Name", name }, { "Info", (count % 3 == 0) and "lose" or "win" } })
  else
    body = form({ { "Game", "Test" }, { "Name", name }, { "Score", tostring(math.random(0, 100000)) } })
  end
  return wrk.format("POST", path, headers, body)
end
