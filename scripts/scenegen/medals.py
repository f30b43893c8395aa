"""Medal thresholds from the calibrated times of the player model and the test bot.

Any win earns bronze. Silver asks for the player model's own time and a little slack, so the
model, a person's reactions and aim, earns it on every race it wins; gold asks for clearly
better than the model: half way to the bot's time, and at least 2 % under the model's."""
SILVER_SLACK = 0.05
GOLD_UNDER = 0.02


def thresholds(model, bot):
    """(silver, gold) race times in seconds, as the race's outcome counts them. model is None
    where the model did not win the race: the bot's time stands in for it, a little slower."""
    if model is None:
        model = bot * 1.05
    silver = model * (1 + SILVER_SLACK)
    gold = min(model * (1 - GOLD_UNDER), (model + bot) / 2)
    return round(silver, 1), round(gold, 1)


def table(models, bots):
    """Per race: two lists, silver times and gold times."""
    pairs = [thresholds(m, b) for m, b in zip(models, bots)]
    return [s for s, _ in pairs], [g for _, g in pairs]


def times(entry):
    """One race's ([silver], [gold]) from its calibration entry (botSeconds, and humanSeconds
    where the model won); two empty lists before calibration: any win is bronze."""
    if "botSeconds" not in entry:
        return [], []
    silver, gold = thresholds(entry.get("humanSeconds"), entry["botSeconds"])
    return [silver], [gold]
