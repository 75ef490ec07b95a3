-- wrk script for the web service's three load cases, with the game's own form fields:
--   wrk -t4 -c256 -d20s --latency -s services-load.lua http://127.0.0.1:PORT/BASE/ -- world|country|upload|forged [players] [countries]
-- The path of the URL is the base path of the .php files. Replies are checked (a list must not be
-- "null", an upload must say "Done", a forged upload, one with an absurd score, must be refused with
-- 400); wrong replies count as errors beside wrk's own.

mode, players, countries = "world", 10000, 20  -- globals, so that done() can read them from the threads
local base = "/"
local threads = {}
local wrong = 0

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  mode = args[1] or mode
  players = tonumber(args[2] or players)
  countries = tonumber(args[3] or countries)
  base = wrk.path
  if base:sub(-1) ~= "/" then base = base .. "/" end
  math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)") or "0", 16) % 100000)
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

local function country(index)
  return string.char(65 + index % 26) .. string.char(65 + math.floor(index / 26) % 26)
end

request = function()
  if mode == "upload" or mode == "forged" then
    local player = math.random(0, players - 1)
    local score = mode == "forged" and "999999999999999" or tostring(math.random(0, 200000))
    local body = "table=usePlovantix&idUser=bench-" .. player .. "&name=Player+" .. player ..
                 "&avatar=https%3A%2F%2Fpics.example%2F" .. player .. ".png&score=" .. score ..
                 "&country=" .. country(player % countries) .. "&win=" .. math.random(0, 1) ..
                 "&lose=" .. math.random(0, 1) .. "&fail=0"
    return wrk.format("POST", base .. "PostScorePlovantix.php", nil, body)
  elseif mode == "country" then
    local body = "table=usePlovantix&limit=30&country=" .. country(math.random(0, countries - 1))
    return wrk.format("POST", base .. "GetScoreCountryPlovantix.php", nil, body)
  end
  return wrk.format("POST", base .. "GetScorePlovantix.php", nil, "table=usePlovantix&limit=30")
end

response = function(status, headers, body)
  if mode == "forged" then
    if status ~= 400 or body == "Done" then wrong = wrong + 1 end
  elseif status == 200 and ((mode == "upload" and body ~= "Done") or (mode ~= "upload" and body == "null")) then
    wrong = wrong + 1
  end
end

done = function(summary, latency, requests)
  local bad = 0
  for _, thread in ipairs(threads) do
    bad = bad + (thread:get("wrong") or 0)
    mode = thread:get("mode") or mode
  end
  local e = summary.errors
  local transport = e.connect + e.read + e.write + e.timeout
  local status = mode == "forged" and 0 or e.status  -- a forged upload's 400 is the right answer
  io.write(string.format("%-8s %9.0f req/s  p50 %7.2f ms  p99 %7.2f ms  max %7.1f ms  errors %d (timeouts %d, wrong replies %d)\n",
    mode, summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000, transport + status + bad, e.timeout, bad + status))
end
